/*
 * Routes window-manager queries through a replaceable object: CurrentWindowAttention returns
 * whichever WindowAttention is installed, at first the built-in one that calls the toolkit.
 */
#include "platform/window_attention.h"

#include <wx/toplevel.h>

namespace
{
WindowAttention g_toolkit;
WindowAttention* g_current = &g_toolkit;
} // namespace

bool WindowAttention::IsIconized(const wxTopLevelWindow& window) const
{
    return window.IsIconized();
}

void WindowAttention::Request(wxTopLevelWindow& window)
{
    window.RequestUserAttention(wxUSER_ATTENTION_INFO);
}

WindowAttention& CurrentWindowAttention()
{
    return *g_current;
}

WindowAttention* ReplaceWindowAttention(WindowAttention* replacement)
{
    WindowAttention* previous = g_current;
    // Null falls back to the static default, so g_current is never null and CurrentWindowAttention
    // can always dereference it.
    g_current = replacement != nullptr ? replacement : &g_toolkit;
    return previous;
}
