// A real main window in a fresh working directory with its own HOME, for one test.
#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <wx/string.h>

class wxTextCtrl;

#include "probe.h"
#include "support/test_support.h"

// The waits below end only a hang: each deadline is what a plain build needs, and is
// stretched by kSanitizerSlowdown under the sanitizers.

// Pumps the event loop until the condition holds; false when the deadline passes first,
// also when the condition came true during a turn of the loop that overran it.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

// The same, turning only GLib's main loop, as the program's own loop does: WaitFor's
// Yield drops the toolkit's idle source and runs idle handlers itself, so work that the
// program asks for from its idle handler would be done by the waiting test instead.
bool WaitOnMainLoop(const std::function<bool()>& condition, int timeoutMs = 10000);

// Lets pending events run for a short while (for "nothing happens" checks).
void PumpEvents(int milliseconds = 50);

// Waits until the work queued so far has run: pending events and CallAfter calls, then
// the main loop's idle work (layout and drawing among it), which runs before a source of
// the lowest priority. A check that something does not follow an action comes after it.
bool WaitForQueuedWork(int timeoutMs = 5000);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// The most characters on one row of the chat view, as GTK wraps its text. A row that
// was not wrapped holds more characters than the view is wide in pixels.
int LongestRow(wxTextCtrl* view);

// Sends a command event of the given type and id to the window, as the toolkit would.
void SendCommandEvent(wxWindow* target, wxEventType type, int id);

class FrameTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "vexo.ini" in the test's working directory before the window is built.
    void WriteSettings(const std::string& content) { WriteFile("vexo.ini", content); }

    MainFrame& OpenFrame();
    // Destroys the window as the close box would; "vexo.ini" is written then.
    void CloseFrame();
    void ClickMenu(int id);

    MainFrame* frame = nullptr;
    std::string workDir;

private:
    std::string m_previousDir;
    std::optional<TemporaryHome> m_home;
};
