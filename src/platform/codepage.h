// The system ANSI code page: the Windows code page of the user's locale, which lobby
// peers running Windows write and read, and whose bytes stored account keys were made
// from. Protocol text, account keys, game names and decoded Base64 all go through the
// one converter chosen here, never through the locale's own character set (UTF-8).
//
// Every byte converts: in a single-byte code page, a byte the code page leaves
// undefined stands for the character of the same number (as Windows does with 0x81 in
// Windows-1252), so it comes back unchanged; in a double-byte code page, a byte that
// starts or ends no character becomes "?". A character the code page cannot hold is
// sent as "?", so a typed line never vanishes for one character.
#pragma once

#include <string>

#include <wx/string.h>

// Makes the code page with this Windows number (874, 932, 936, 949, 950, 1250 to 1258)
// the one every conversion uses; any other number gives Windows-1252, which is also
// the code page until this is called. Returns the number that was in use before.
// The program calls it once at start; tests call it to try another code page.
int UseLobbyCodePage(int number);
int LobbyCodePageNumber();

// Puts a code page in use for as long as it lives, then the one before it.
class ScopedLobbyCodePage
{
public:
    explicit ScopedLobbyCodePage(int number) : m_previous(UseLobbyCodePage(number)) {}
    ~ScopedLobbyCodePage() { UseLobbyCodePage(m_previous); }
    ScopedLobbyCodePage(const ScopedLobbyCodePage&) = delete;
    ScopedLobbyCodePage& operator=(const ScopedLobbyCodePage&) = delete;

private:
    int m_previous;
};

// The text in the code page, "?" for each character it cannot hold.
std::string ToLobbyBytes(const wxString& text);

// One byte, if the code page holds the character as a single byte; false otherwise.
bool ToLobbyByte(wxUniChar c, char& byte);

// Bytes in the code page to text; never fails.
wxString FromLobbyBytes(const char* data, size_t length);
inline wxString FromLobbyBytes(const std::string& bytes)
{
    return FromLobbyBytes(bytes.data(), bytes.size());
}

// Each byte converted alone, one character per byte; a byte that is no character by
// itself (half of a double-byte character) becomes "?".
wxString FromLobbyBytesOneByOne(const std::string& bytes);
