// The main window's iconized state and its request for the user's attention. Both are
// answered by the window manager, which the GUI tests (under Xvfb) do not have, so a
// test can put a stand-in in place of the toolkit's calls.
#pragma once

class wxTopLevelWindow;

class WindowAttention
{
public:
    virtual ~WindowAttention() = default;
    virtual bool IsIconized(const wxTopLevelWindow& window) const;
    // Asks for the informational kind (a blinking task-bar entry, an urgency hint).
    virtual void Request(wxTopLevelWindow& window);
};

WindowAttention& CurrentWindowAttention();

// Puts a stand-in in place (null puts the toolkit's calls back); returns the one it
// replaced. The caller keeps ownership.
WindowAttention* ReplaceWindowAttention(WindowAttention* replacement);
