#include <gtest/gtest.h>

#include "platform/codepage.h"

TEST(LobbyCodePage, ConvertsThroughWindows1252BothWays)
{
    const struct
    {
        const wchar_t* text;
        std::string bytes;
    } cases[] = {
        {L"abc", "abc"},
        {L"\u00e4\u00f6\u00fc", "\xE4\xF6\xFC"},
        {L"\u20ac", "\x80"},
        {L"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.bytes, ToLobbyBytes(c.text));
        EXPECT_EQ(wxString(c.text), FromLobbyBytes(c.bytes));
    }
}

TEST(LobbyCodePage, TextItCannotHoldConvertsToNothing)
{
    EXPECT_EQ("", ToLobbyBytes(L"a\u0142b"));
}
