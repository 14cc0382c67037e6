/*
 * Checks how the lobby code page is chosen from the locale environment and how text converts
 * through it in both directions. CharacterLocaleOfEnvironment picks the locale string,
 * CodePageOfLocale maps it to a number, and UseCodePageOfEnvironment applies that choice to the
 * process. ScopedLobbyCodePage sets a page for one case, and ToLobbyBytes, FromLobbyBytes,
 * FromLobbyBytesOneByOne and ToLobbyByte then convert through it. UseLobbyCodePage returns the
 * number that was in use before.
 */
#include <cstdlib>
#include <optional>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "code_page_upper_halves.h"
#include "platform/codepage.h"
#include "platform/locale_codepage.h"
#include "support/test_support.h"

namespace
{
// Builds a wxString from a UTF-8 literal so the expected texts can be written as bytes.
wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}
} // namespace

// Language alone decides most pages. Serbian and Uzbek also depend on the script suffix, and
// Chinese on the territory (TW and HK give 950, others 936). An unknown, empty, C or POSIX locale
// gives 1252.
TEST(LocaleCodePage, FollowsLanguageAndWhereItMattersTerritoryOrScript)
{
    const struct
    {
        const char* locale;
        int codePage;
    } cases[] = {
        {"pl_PL.UTF-8", 1250}, {"cs_CZ", 1250},        {"sr_RS.UTF-8@latin", 1250},
        {"ru_RU.UTF-8", 1251}, {"sr_RS", 1251},         {"uz_UZ@cyrillic", 1251},
        {"de_DE.UTF-8", 1252}, {"en_US.UTF-8", 1252},   {"C", 1252},
        {"C.UTF-8", 1252},     {"POSIX", 1252},         {"", 1252},
        {"xx_YY.UTF-8", 1252}, {"el_GR", 1253},         {"tr_TR.ISO-8859-9", 1254},
        {"az_AZ", 1254},       {"he_IL", 1255},         {"ar_EG.UTF-8", 1256},
        {"lt_LT", 1257},       {"vi_VN", 1258},         {"th_TH.TIS-620", 874},
        {"ja_JP.UTF-8", 932},  {"ja_JP.eucJP", 932},    {"zh_CN.GB18030", 936},
        {"zh_SG", 936},        {"zh", 936},             {"zh_TW", 950},
        {"zh_HK.UTF-8", 950},  {"ko_KR.EUC-KR", 949},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.codePage, CodePageOfLocale(c.locale)) << c.locale;
}

// An empty variable counts as unset, so LC_ALL="" falls through to LC_CTYPE, and an empty LC_CTYPE
// falls through to LANG. With all three unset the result is an empty string.
TEST(LocaleCodePage, CharacterLocaleIsLcAllElseLcCtypeElseLang)
{
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    const ScopedEnv lcAll(names[0], nullptr), lcCtype(names[1], nullptr), lang(names[2], nullptr);

    const struct
    {
        const char* values[3]; // LC_ALL, LC_CTYPE, LANG; nullptr: unset
        const char* expected;
    } cases[] = {
        {{"ru_RU", "pl_PL", "de_DE"}, "ru_RU"},
        {{"", "pl_PL", "de_DE"}, "pl_PL"},
        {{nullptr, "", "de_DE"}, "de_DE"},
        {{nullptr, nullptr, nullptr}, ""},
    };
    for (const auto& c : cases)
    {
        // Each case sets or unsets all three variables, so nothing carries over from the previous
        // case.
        for (int i = 0; i < 3; ++i)
            c.values[i] ? setenv(names[i], c.values[i], 1) : unsetenv(names[i]);
        EXPECT_EQ(c.expected, CharacterLocaleOfEnvironment());
    }
}

// The case with LC_ALL set shows that LC_ALL wins over LANG.
TEST(LocaleCodePage, StartChoosesTheCodePageOfTheEnvironment)
{
    // In a child each: the choice changes the whole process, environment and all.
    const struct
    {
        const char* lcAll;
        const char* lang;
        int codePage;
    } cases[] = {
        {nullptr, "pl_PL.UTF-8", 1250}, {"ru_RU", "pl_PL.UTF-8", 1251},
        {nullptr, "ja_JP.UTF-8", 932},  {nullptr, "C", 1252},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.lang);
        // The child sends the chosen page number back through this pipe, since nothing it changes
        // is visible in the parent.
        int channel[2];
        ASSERT_EQ(0, pipe(channel));
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0)
        {
            close(channel[0]);
            unsetenv("LC_CTYPE");
            c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
            setenv("LANG", c.lang, 1);
            UseCodePageOfEnvironment();
            const int chosen = LobbyCodePageNumber();
            // _exit skips the destructors and atexit handlers of the copied test process. The exit
            // status records whether the whole int was written.
            _exit(write(channel[1], &chosen, sizeof chosen) == sizeof chosen ? 0 : 1);
        }
        // The parent closes its write end first, so read returns early if the child dies without
        // writing.
        close(channel[1]);
        int chosen = 0;
        const ssize_t got = read(channel[0], &chosen, sizeof chosen);
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A short read means the child failed before reporting, and the value is then not
        // compared.
        ASSERT_EQ(static_cast<ssize_t>(sizeof chosen), got);
        EXPECT_EQ(c.codePage, chosen);
    }
}

TEST(LobbyCodePage, ConvertsThroughTheCodePageInUseBothWays)
{
    const struct
    {
        int codePage;
        const char* text; // UTF-8
        std::string bytes;
    } cases[] = {
        {1252, "abc \xC3\xA4\xC3\xB6\xC3\xBC\xE2\x82\xAC", "abc \xE4\xF6\xFC\x80"},
        {1252, "", ""},
        {1250, "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85",
         "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9"},
        {1251, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {1253, "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
         "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1"},
        {1254, "\xC4\xB0\xC4\x9F", "\xDD\xF0"},
        {1255, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xF9\xEC\xE5\xED"},
        {1256, "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "\xE3\xD1\xCD\xC8\xC7"},
        {1257, "\xC4\x85\xC4\x8D\xC4\x99", "\xE0\xE8\xE6"},
        // A combining mark stays a character of its own, not merged into the letter.
        {1258, "\xC4\x91\xC3\xB4 e\xCC\x81", "\xF0\xF4 e\xEC"},
        {874, "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2", "\xE4\xB7\xC2"},
        {932, "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF",
         "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD"},
        {932, "\xEF\xBD\xB1" "a", "\xB1" "a"}, // a half-width kana is one byte
        {936, "\xE4\xB8\xAD\xE6\x96\x87 \xE2\x82\xAC", "\xD6\xD0\xCE\xC4 \x80"},
        {949, "\xED\x95\x9C\xEA\xB5\xAD", "\xC7\xD1\xB1\xB9"},
        {950, "\xE4\xB8\xAD\xE6\x96\x87", "\xA4\xA4\xA4\xE5"},
    };
    for (const auto& c : cases)
    {
        const ScopedLobbyCodePage page(c.codePage);
        ASSERT_EQ(c.codePage, LobbyCodePageNumber());
        EXPECT_EQ(c.bytes, ToLobbyBytes(U(c.text))) << c.codePage << " " << c.text;
        EXPECT_EQ(U(c.text), FromLobbyBytes(c.bytes)) << c.codePage << " " << c.text;
    }
    // After every scoped page has been released, the process is back on 1252.
    EXPECT_EQ(1252, LobbyCodePageNumber());
}

// A character outside the Basic Multilingual Plane, such as the emoji, also becomes a single "?",
// not one per UTF-16 unit.
TEST(LobbyCodePage, EachCharacterTheCodePageCannotHoldGoesOutAsOneQuestionMark)
{
    const struct
    {
        int codePage;
        const char* text;
        std::string bytes;
    } cases[] = {
        {1252, "cze\xC5\x9B\xC4\x87", "cze??"},
        {1252, "a\xF0\x9F\x98\x80" "b", "a?b"},
        {932, "\xF0\x9F\x98\x80\xE3\x81\x93", "?\x82\xB1"},
        {1250, "\xE3\x81\x93\xD0\x96", "??"},
        {1251, "\xC3\xA9", "?"},
    };
    for (const auto& c : cases)
    {
        const ScopedLobbyCodePage page(c.codePage);
        EXPECT_EQ(c.bytes, ToLobbyBytes(U(c.text))) << c.codePage << " " << c.text;
    }
}

TEST(LobbyCodePage, EverySingleByteConvertsAndComesBackUnchanged)
{
    // Bytes a code page leaves undefined too: a server line holding one must not vanish.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // Single-byte pages only. Every byte must give exactly one character and come back to the same
    // byte, and the bulk and byte-by-byte decoders must agree.
    for (int codePage : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
    {
        const ScopedLobbyCodePage page(codePage);
        ASSERT_EQ(codePage, LobbyCodePageNumber());
        const wxString text = FromLobbyBytes(all);
        EXPECT_EQ(all.size(), text.length()) << codePage;
        EXPECT_EQ(all, ToLobbyBytes(text)) << codePage;
        EXPECT_EQ(text, FromLobbyBytesOneByOne(all)) << codePage;
    }
    const ScopedLobbyCodePage page(1252);
    // In 1252, 0x81 has no character and reads as U+0081, while 0x80 is the euro sign.
    EXPECT_EQ(wxString(L"\u0081\u20ac"), FromLobbyBytes("\x81\x80"));
}

TEST(LobbyCodePage, UpperHalfOfEachSingleByteCodePageMatchesItsPublishedTable)
{
    std::string upper;
    for (int b = 0x80; b < 0x100; ++b)
        upper.push_back(static_cast<char>(b));
    for (const UpperHalf& page : kUpperHalves)
    {
        const ScopedLobbyCodePage inUse(page.codePage);
        ASSERT_EQ(page.codePage, LobbyCodePageNumber());
        // An undefined byte stands for the character of its own number.
        wxString text;
        // A zero entry in the table marks an undefined byte. Example: index 1 is byte 0x81, which
        // then reads as U+0081.
        for (int i = 0; i < 128; ++i)
            text += wxUniChar(page.characters[i] != 0 ? page.characters[i] : 0x80 + i);
        EXPECT_EQ(text, FromLobbyBytes(upper)) << page.codePage;
        EXPECT_EQ(upper, ToLobbyBytes(text)) << page.codePage;
    }
}

// A lead byte that has no valid trail becomes "?", and the byte after it is decoded on its own
// rather than swallowed.
TEST(LobbyCodePage, BrokenDoubleByteTextStillGivesTextAndKeepsWhatFollows)
{
    const ScopedLobbyCodePage page(932);
    const struct
    {
        std::string bytes;
        wxString text;
    } cases[] = {
        {"ab\x82", "ab?"},                                 // cut off after a lead byte
        {"\x82\"x\" \x82\xB1", U("?\"x\" \xE3\x81\x93")}, // a lead byte before a quote
        {std::string("\x82\0z", 3), wxString(L"?\0z", 3)}, // before a NUL
        {"\xFF\xA0", "??"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, FromLobbyBytes(c.bytes));
}

TEST(LobbyCodePage, SingleBytesAloneServeTheEightBitFormAndGameNames)
{
    const struct
    {
        int codePage;
        const char* character;
        std::optional<char> byte;
    } cases[] = {
        {1252, "\xE2\x82\xAC", '\x80'}, {1252, "\xC5\x82", std::nullopt},
        {1250, "\xC5\x82", '\xB3'},     {932, "\xEF\xBD\xB1", '\xB1'},
        {932, "\xE3\x81\x93", std::nullopt},
    };
    for (const auto& c : cases)
    {
        const ScopedLobbyCodePage page(c.codePage);
        char byte = 0;
        // ToLobbyByte reports whether the character fits into one byte of the current page and, if
        // so, stores that byte. A double-byte kana in 932 does not fit.
        const bool held = ToLobbyByte(U(c.character)[0], byte);
        EXPECT_EQ(c.byte.has_value(), held) << c.codePage << " " << c.character;
        if (held && c.byte)
        {
            EXPECT_EQ(*c.byte, byte);
        }
    }
    const ScopedLobbyCodePage page(932);
    // Decoding byte by byte never pairs bytes, so 0x82 and 0xA0 each give "?" where the bulk
    // decoder would read a pair.
    EXPECT_EQ(U("Go\xEF\xBD\xB1??"), FromLobbyBytesOneByOne("Go\xB1\x82\xA0"));
}

TEST(LobbyCodePage, UnknownNumberGivesWindows1252)
{
    const ScopedLobbyCodePage japanese(932);
    // 437 is not a supported page: the call still returns the previous number, 932, and falls back
    // to 1252.
    EXPECT_EQ(932, UseLobbyCodePage(437));
    EXPECT_EQ(1252, LobbyCodePageNumber());
    EXPECT_EQ("\x80", ToLobbyBytes(U("\xE2\x82\xAC")));
}
