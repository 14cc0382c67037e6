// Opening an address in the system's default browser or mail program, behind one
// replaceable function so that tests never start a real browser.
#pragma once

#include <functional>

#include <wx/string.h>

using BrowserLauncher = std::function<bool(const wxString& url)>;

// Opens the address with the current launcher; the toolkit's default browser unless
// one was set. A failure stays silent: the result is for callers that care.
bool OpenInDefaultBrowser(const wxString& url);

// Replaces the launcher and returns the previous one; an empty launcher restores the
// toolkit's default.
BrowserLauncher SetBrowserLauncher(BrowserLauncher launcher);
