// The lobby's 8-bit code page, Windows-1252. Lobby peers run Windows with that code
// page, and stored account keys were made from its bytes, so protocol text, account
// keys and game names are always converted through these two functions, never through
// the locale. As on Windows, the five bytes that the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the characters of the same number, so every byte
// sequence converts and converts back unchanged.
#pragma once

#include <string>

#include <wx/string.h>

// The text's 8-bit form; a text with any character the code page cannot hold gives the
// empty string, as a failed conversion would.
std::string ToLobbyBytes(const wxString& text);

// One byte, if the code page holds the character; false otherwise.
bool ToLobbyByte(wxUniChar c, char& byte);

// Bytes in the code page to text, one character per byte.
wxString FromLobbyBytes(const char* data, size_t length);
inline wxString FromLobbyBytes(const std::string& bytes)
{
    return FromLobbyBytes(bytes.data(), bytes.size());
}
