#include <gtest/gtest.h>

#include "text/account_key.h"

// The expected texts were worked out apart from this program, so a change to either
// alphabet shows here: keys name the settings file's groups, and legacy entries are
// passwords users stored long ago.
TEST(AccountKey, EncodesWithTheKeyAndThePasswordAlphabets)
{
    const struct
    {
        const wchar_t* name;
        const char* key;
        const char* legacy;
    } cases[] = {
        {L"", "", ""},
        {L"a", "YQ==", "h+=="},
        {L"ab", "YWI=", "hf2="},
        {L"abc", "YWJj", "hfZe"},
        {L"???", "Pz8-", "ECPi"},
        {L">>>", "Pj4+", "EejF"},
        {L"\u00e4", "5A==", "OQ=="},
        {L"secret", "c2VjcmV0", "NtTeN6Tg"},
        {L"p\u00e4ss w0rd!", "cORzcyB3MHJkIQ==", "NvcCNlmS9dZI2+=="},
        // Each of the 64 symbols appears in both encodings of this one.
        {L"   $0D(S!,cG9$#=4TUf$^&ZnW&vz){+*#;_#L+#^.#lo#~z /; /~  ?",
         "ICAgJDBEKFMhLGNHOSQjPTRUVWYkXiZablcmdnopeysqIztfI0wrI14uI2xvI356IC87IC9+ICA-",
         "27QkZXmap-98WKLdvJ+eErc0TfhIYM4UsoN61RxyblqD2C3G2gAz2HjV2t5w2SOB27Pu27nF27Qi"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.key, EncodeBase64(c.name, false)) << c.key;
        EXPECT_EQ(c.name, DecodeBase64(c.key, false)) << c.key;
        EXPECT_EQ(c.legacy, EncodeBase64(c.name, true)) << c.legacy;
        EXPECT_EQ(c.name, DecodeBase64(c.legacy, true)) << c.legacy;
    }
}

TEST(AccountKey, DecodingStopsAtTheFirstPadAndReadsHandEditedText)
{
    const struct
    {
        const wchar_t* key;
        const wchar_t* decoded;
    } cases[] = {
        {L"YQ", L"a"},
        {L"YQ==YWJj", L"a"},
        {L"YWI=", L"ab"},
        // A lone last symbol, and symbols outside the alphabet ("/" is only in the
        // standard one), count as 0.
        {L"YWJjY", L"abc`"},
        {L"YW\u00e4g", L"a` "},
        {L"YW#gYWJ/", L"a` ab@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.decoded, DecodeBase64(c.key, false)) << c.key;
}

TEST(AccountKey, CharactersTheCodePageCannotHoldBecomeQuestionMarks)
{
    EXPECT_EQ(EncodeBase64(L"a?b", false), EncodeBase64(L"a\u0142b", false));
    EXPECT_EQ(EncodeBase64(L"a?b", false), EncodeBase64(L"a\u4e2db", false));
    EXPECT_EQ(wxNOT_FOUND, EncodeBase64("a/b/c/d", false).Find('/'));
}
