#include <gtest/gtest.h>

#include "text/account_key.h"

TEST(AccountKey, EncodesWithTheKeyAlphabet)
{
    const struct
    {
        const wchar_t* name;
        const char* key;
    } cases[] = {
        {L"", ""}, {L"a", "YQ=="}, {L"ab", "YWI="}, {L"abc", "YWJj"},
        {L"???", "Pz8-"}, {L">>>", "Pj4+"}, {L"\u00e4", "5A=="},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.key, EncodeBase64(c.name, false)) << c.key;
        EXPECT_EQ(c.name, DecodeBase64(c.key, false)) << c.key;
    }
}

TEST(AccountKey, DecodingStopsAtTheFirstPadAndToleratesMissingPads)
{
    EXPECT_EQ("a", DecodeBase64("YQ", false));
    EXPECT_EQ("a", DecodeBase64("YQ==YWJj", false));
    EXPECT_EQ("ab", DecodeBase64("YWI=", false));
    // Hand-edited input: a lone last symbol and symbols outside the alphabet stay in bounds.
    EXPECT_NO_FATAL_FAILURE(DecodeBase64("YWJjY", false));
    EXPECT_NO_FATAL_FAILURE(DecodeBase64("#/*~\xe4", false));
}

TEST(AccountKey, CharactersTheCodePageCannotHoldBecomeQuestionMarks)
{
    EXPECT_EQ(EncodeBase64(L"a?b", false), EncodeBase64(L"a\u0142b", false));
    EXPECT_EQ(EncodeBase64(L"a?b", false), EncodeBase64(L"a\u4e2db", false));
    EXPECT_EQ(wxNOT_FOUND, EncodeBase64("a/b/c/d", false).Find('/'));
}

TEST(AccountKey, PasswordAlphabetRoundTripsAndDiffersFromTheKeyAlphabet)
{
    for (const wchar_t* password : {L"secret", L"p\u00e4ss w0rd!", L"x"})
    {
        const wxString stored = EncodeBase64(password, true);
        EXPECT_EQ(password, DecodeBase64(stored, true));
        EXPECT_NE(EncodeBase64(password, false), stored);
    }
}
