// The lobby's 8-bit code page. Lobby peers run Windows with code page 1252, and stored
// account keys were made from those bytes, so protocol text, account keys and game
// names are always converted through this one converter, never through the locale.
#pragma once

#include <string>

#include <wx/string.h>
#include <wx/strconv.h>

const wxMBConv& LobbyCodePage();

// The text's 8-bit form; a text the code page cannot hold gives the empty string.
std::string ToLobbyBytes(const wxString& text);

// Bytes in the code page to text; bytes that cannot be converted give the empty text.
wxString FromLobbyBytes(const char* data, size_t length);
inline wxString FromLobbyBytes(const std::string& bytes)
{
    return FromLobbyBytes(bytes.data(), bytes.size());
}
