/*
 * Builds the paths the Settings file dialogs propose. ExpandPercentVariables copies text while
 * swapping each "%NAME%" whose variable is set for its value, and DefaultBeepSoundPath turns a
 * Windows-style template into this platform's separators.
 */
#include "mainwindow/path_proposal.h"

#include <wx/filename.h>
#include <wx/utils.h>

wxString ExpandPercentVariables(const wxString& text)
{
    wxString out;
    size_t i = 0;
    while (i < text.length())
    {
        const size_t open = text.find('%', i);
        if (open == wxString::npos)
        {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const size_t close = text.find('%', open + 1);
        // A "%" with no partner after it is copied along with everything that follows: "50% off"
        // stays as written.
        if (close == wxString::npos)
        {
            out += text.substr(open);
            break;
        }
        const wxString name = text.substr(open + 1, close - open - 1);
        wxString value;
        if (!name.empty() && wxGetEnv(name, &value))
        {
            out += value;
            i = close + 1;
        }
        else
        {
            // The closing "%" may open the next variable ("100%%windir%").
            out += text.substr(open, close - open);
            i = close;
        }
    }
    return out;
}

wxString DefaultBeepSoundPath()
{
    wxString path = "%windir%\\Media\\notify.wav";
    const wxString separator = wxFileName::GetPathSeparator(wxPATH_NATIVE);
    // Where the separator is already a backslash, the template stays as it is.
    if (separator != "\\")
        path.Replace("\\", separator);
    return path;
}
