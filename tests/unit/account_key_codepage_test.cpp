// Account keys follow the code page of the user's locale: a settings file written on a
// Polish or Russian machine holds keys made from that code page's bytes.
#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "text/account_key.h"

TEST(AccountKeyCodePage, KeysAreTheLocalesEightBitBytesAsItsSettingsFilesHoldThem)
{
    const struct
    {
        int codePage;
        const char* name; // UTF-8
        const char* key;
        bool decodesBack;
    } cases[] = {
        {1250, "Pawe\xC5\x82", "UGF3ZbM=", true},                // "Pawe\xB3"
        {1250, "\xC5\x81ukasz", "o3VrYXN6", true},               // "\xA3ukasz"
        {1250, "Pawe\xC5\x82\xF0\x9F\x98\x80", "UGF3ZbM-", false}, // "Pawe\xB3?"
        {1251, "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "yOLg7Q==", true},
        // One byte per character: what needs two bytes is "?".
        {932, "\xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86", "Pz8-", false},
        {932, "\xEF\xBD\xB1", "sQ==", true},
    };
    for (const auto& c : cases)
    {
        const ScopedLobbyCodePage page(c.codePage);
        const wxString name = wxString::FromUTF8(c.name);
        EXPECT_EQ(c.key, EncodeBase64(name, false)) << c.codePage << " " << c.name;
        if (c.decodesBack)
        {
            EXPECT_EQ(name, DecodeBase64(c.key, false)) << c.codePage << " " << c.name;
        }
    }
}
