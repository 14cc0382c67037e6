#include "frame_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <glib.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "platform/gtk_text_view.h"

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs) * kSanitizerSlowdown;
    for (;;)
    {
        const bool held = condition();
        // The clock first: a condition that came true during one long turn of the loop
        // came too late, for the window did not answer during that turn.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (held)
            return true;
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool WaitOnMainLoop(const std::function<bool()>& condition, int timeoutMs)
{
    // Returns an iteration that found nothing else to do, so that the clock is read again.
    const guint wake = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs) * kSanitizerSlowdown;
    bool held = false;
    for (;;)
    {
        held = condition();
        if (std::chrono::steady_clock::now() > deadline)
        {
            held = false;
            break;
        }
        if (held)
            break;
        g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(wake);
    return held;
}

void PumpEvents(int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool WaitForQueuedWork(int timeoutMs)
{
    // Shared with the callbacks, which may outlive a wait that gave up.
    const auto pending = std::make_shared<bool>(false);
    const auto idle = std::make_shared<bool>(false);
    wxTheApp->CallAfter([pending] { *pending = true; });
    g_idle_add_full(
        G_PRIORITY_LOW,
        [](gpointer ran) -> gboolean {
            **static_cast<std::shared_ptr<bool>*>(ran) = true;
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<bool>(idle), [](gpointer ran) { delete static_cast<std::shared_ptr<bool>*>(ran); });
    return WaitFor([&] { return *pending && *idle; }, timeoutMs);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

int LongestRow(wxTextCtrl* view)
{
    GtkTextView* native = NativeTextView(*view);
    if (native == nullptr)
        return -1;
    GtkTextIter at;
    gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(native), &at);
    int longest = 0;
    for (int rowStart = 0;;)
    {
        const bool more = gtk_text_view_forward_display_line(native, &at);
        const int next = gtk_text_iter_get_offset(&at);
        longest = std::max(longest, next - rowStart);
        if (!more)
            return longest;
        rowStart = next;
    }
}

void SendCommandEvent(wxWindow* target, wxEventType type, int id)
{
    wxCommandEvent event(type, id);
    event.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(event);
}

void FrameTest::SetUp()
{
    char buffer[4096];
    m_previousDir = getcwd(buffer, sizeof buffer) ? buffer : "/";
    workDir = m_home.emplace("vexo-test").Root().string();
    ASSERT_EQ(0, chdir(workDir.c_str()));
    // Not a first start unless a test removes the file: a first start asks for a language.
    WriteSettings("");
}

void FrameTest::TearDown()
{
    if (frame != nullptr)
        CloseFrame();
    if (chdir(m_previousDir.c_str()) != 0)
        ADD_FAILURE() << "cannot return to " << m_previousDir;
    m_home.reset();
}

MainFrame& FrameTest::OpenFrame()
{
    frame = new MainFrame("vexo2.1", wxDefaultPosition, wxSize(720, 480));
    frame->Show(true);
    // What showing queued (the layout among it) has run before the test acts.
    EXPECT_TRUE(WaitForQueuedWork());
    return *frame;
}

void FrameTest::CloseFrame()
{
    frame->Destroy();
    frame = nullptr;
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }, 5000))
        << "a window is still open after the main window closed";
}

void FrameTest::ClickMenu(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    wxMenuItem* item = MainFrameProbe::MenuBar(*frame)->FindItem(id);
    // A check item toggles before its handler runs, as a click would.
    if (item != nullptr && item->IsCheckable())
    {
        item->Check(!item->IsChecked());
        event.SetInt(item->IsChecked() ? 1 : 0);
    }
    frame->GetEventHandler()->ProcessEvent(event);
}
