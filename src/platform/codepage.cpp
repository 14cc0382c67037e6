#include "platform/codepage.h"

const wxMBConv& LobbyCodePage()
{
    static const wxCSConv conv(wxFONTENCODING_CP1252);
    return conv;
}

std::string ToLobbyBytes(const wxString& text)
{
    if (text.empty())
        return std::string();
    const wxCharBuffer buffer = text.mb_str(LobbyCodePage());
    if (buffer.length() == 0)
        return std::string();
    return std::string(buffer.data(), buffer.length());
}

wxString FromLobbyBytes(const char* data, size_t length)
{
    if (length == 0)
        return wxString();
    return wxString(data, LobbyCodePage(), length);
}
