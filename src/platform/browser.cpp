#include "platform/browser.h"

#include <utility>

#include <wx/utils.h>

namespace
{
BrowserLauncher& CurrentLauncher()
{
    static BrowserLauncher launcher;
    return launcher;
}
} // namespace

bool OpenInDefaultBrowser(const wxString& url)
{
    if (CurrentLauncher())
        return CurrentLauncher()(url);
    // Flags 0: no request for a new browser window.
    return wxLaunchDefaultBrowser(url, 0);
}

BrowserLauncher SetBrowserLauncher(BrowserLauncher launcher)
{
    return std::exchange(CurrentLauncher(), std::move(launcher));
}
