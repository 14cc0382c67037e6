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

TEST(LobbyCodePage, EveryByteConvertsAndComesBackUnchanged)
{
    // Including the five bytes the code page leaves undefined: a server line holding one
    // must not vanish as a whole.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const wxString text = FromLobbyBytes(all);
    EXPECT_EQ(all.size(), text.length());
    EXPECT_EQ(all, ToLobbyBytes(text));
    EXPECT_EQ(wxString(L"\u0081"), FromLobbyBytes("\x81"));
}
