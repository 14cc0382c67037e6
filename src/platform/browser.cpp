#include "platform/browser.h"

#include <utility>

#include <wx/log.h>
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
    // The toolkit reports a launch that fails through its log, which would open a
    // message box; a missing browser or mail program must go unremarked.
    wxLogNull quiet;
    // Flags 0: no request for a new browser window.
    return wxLaunchDefaultBrowser(url, 0);
}

BrowserLauncher SetBrowserLauncher(BrowserLauncher launcher)
{
    return std::exchange(CurrentLauncher(), std::move(launcher));
}
