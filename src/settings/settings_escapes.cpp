/*
 * Converts group names, entry names and values between their in-memory form and the escaped text
 * of the settings file. Each escape function has an unescape partner that reverses it character by
 * character. Names are escaped with a backslash before each unusual character, and values with
 * backslash escapes and, where needed, surrounding quotes.
 */
#include "settings/settings_escapes.h"

#include <wx/log.h>
#include <wx/intl.h>
#include <wx/wxcrt.h>

wxString EscapeSettingsName(const wxString& name)
{
    wxString result;
    result.reserve(name.length());
    for (const wxUniChar c : name)
    {
        // Letters and digits, as wxIsalnum sees them, stay bare; "my key" is written with a
        // backslash before its blank.
        if (!wxIsalnum(c) && !wxStrchr(wxT("@_/-!.*%()"), c))
            result += wxT('\\');
        result += c;
    }
    return result;
}

wxString UnescapeSettingsName(const wxString& text)
{
    wxString result;
    result.reserve(text.length());
    for (wxString::const_iterator i = text.begin(); i != text.end(); ++i)
    {
        // A backslash is skipped and the next character copied as is, so a doubled backslash gives
        // one and backslash-x gives x; a backslash at the very end is dropped.
        if (*i == wxT('\\') && ++i == text.end())
            break;
        result += *i;
    }
    return result;
}

wxString EscapeSettingsValue(const wxString& value)
{
    if (value.empty())
        return value;
    // Only a leading blank or double quote triggers quoting: " a" is written inside quotes, while
    // "a b" stays bare.
    const bool quote = wxIsspace(value[0]) || value[0] == wxT('"');
    wxString result;
    result.reserve(value.length() + 2);
    if (quote)
        result += wxT('"');
    for (const wxUniChar c : value)
    {
        wxChar escaped = 0;
        switch (c.GetValue())
        {
        case wxT('\n'): escaped = wxT('n'); break;
        case wxT('\r'): escaped = wxT('r'); break;
        case wxT('\t'): escaped = wxT('t'); break;
        case wxT('\\'): escaped = wxT('\\'); break;
        // In an unquoted value a double quote is written bare; the reader treats quotes specially
        // only in a value that starts with one.
        case wxT('"'):
            if (quote)
                escaped = wxT('"');
            break;
        default: break;
        }
        if (escaped != 0)
            result << wxT('\\') << escaped;
        else
            result += c;
    }
    if (quote)
        result += wxT('"');
    return result;
}

wxString UnescapeSettingsValue(const wxString& text)
{
    wxString result;
    if (text.empty())
        return result;
    result.reserve(text.length());
    wxString::const_iterator i = text.begin();
    // Only a value whose first character is a double quote is read as quoted.
    const bool quoted = *i == wxT('"');
    if (quoted)
        ++i;
    // Inside a quoted value, bare quotes are dropped: the last character silently as the closing
    // quote, and any other with a warning.
    for (const wxString::const_iterator end = text.end(); i != end; ++i)
    {
        if (*i == wxT('\\'))
        {
            if (++i == end)
            {
                // The text read so far is kept; only the lone backslash is lost.
                wxLogWarning(_("trailing backslash ignored in '%s'"), text);
                break;
            }
            // An unknown escape such as backslash-x yields nothing, neither the backslash nor the
            // x.
            switch ((*i).GetValue())
            {
            case wxT('n'): result += wxT('\n'); break;
            case wxT('r'): result += wxT('\r'); break;
            case wxT('t'): result += wxT('\t'); break;
            case wxT('\\'): result += wxT('\\'); break;
            case wxT('"'): result += wxT('"'); break;
            default: break;
            }
        }
        else if (*i != wxT('"') || !quoted)
            result += *i;
        else if (i != end - 1)
            wxLogWarning(_("unexpected \" at position %d in '%s'."), static_cast<int>(i - text.begin()), text);
    }
    return result;
}
