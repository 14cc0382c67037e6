/*
 * Checks how account, ignore-list, server, auto-login and chat-colour values are read from an
 * in-memory wxFileConfig built from INI text. Each test parses its own text through Settings and
 * calls one reader. It checks the value and that the reader leaves the configuration's current
 * path at the root. Saved writes the configuration back out, so a test can see that reading added
 * nothing.
 */
#include <memory>

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "platform/addresses.h"
#include "session/account_settings.h"
#include "support/test_support.h"
#include "text/account_key.h"
#include "text/stored_password.h"

namespace
{
// SetRecordDefaults(false) stops reads that supply a default from writing that default back. The
// missing-groups test relies on this when it compares the saved text.
std::unique_ptr<wxFileConfig> Settings(const wxString& text)
{
    wxStringInputStream stream(text);
    auto config = std::make_unique<wxFileConfig>(stream, wxConvUTF8);
    config->SetRecordDefaults(false);
    return config;
}

// Serialises the whole configuration as UTF-8 text, as it would be written after the readers ran.
wxString Saved(wxFileConfig& config)
{
    wxStringOutputStream out;
    config.Save(out, wxConvUTF8);
    return out.GetString();
}
} // namespace

// Upper case sorts first: 'Z' is 0x5A and 'a' is 0x61, so "Zed" comes before "alice". A group
// holding only an empty password still counts as an account.
TEST(AccountSettings, AccountNamesAreDecodedSortedByCodeAndThePathReturnsToTheRoot)
{
    auto config = Settings("[accounts/" + Key("bob") + "]\nchatcolor=1\n[accounts/" + Key("Zed") +
                           "]\npassword=\n[accounts/" + Key("alice") + "]\nchatcolor=2\n");
    config->SetPath("/");
    EXPECT_EQ("Zed,alice,bob", wxJoin(StoredAccountNames(*config), ','));
    // wxFileConfig reports the root path as an empty string.
    EXPECT_EQ("", config->GetPath());
}

TEST(AccountSettings, MissingGroupsGiveNoNamesAndAreNotCreated)
{
    auto config = Settings("enablebeep=1\n");
    EXPECT_TRUE(StoredAccountNames(*config).empty());
    EXPECT_TRUE(IgnoredNames(*config).empty());
    EXPECT_EQ("", config->GetPath());
    EXPECT_FALSE(config->HasGroup("accounts"));
    EXPECT_FALSE(config->HasGroup("ignored"));
    EXPECT_EQ("enablebeep=1\n", Saved(*config));
}

TEST(AccountSettings, IgnoredNamesAreDecodedAsTheConfigurationYieldsThem)
{
    auto config = Settings("[ignored]\n" + Key("zoe") + "=1\n" + Key("Al") + "=1\n");
    // The order follows the entries as written, zoe before Al, with no sorting.
    EXPECT_EQ("zoe,Al", wxJoin(IgnoredNames(*config), ','));
    EXPECT_EQ("", config->GetPath());
}

TEST(AccountSettings, StoredPasswordCountsOnlyWhenItCanBeRead)
{
    const wxString group = "[accounts/" + Key("bob") + "]\n";
    // Neither a missing group nor a group without a password entry gives a value.
    EXPECT_FALSE(UsableStoredPassword(*Settings(""), "bob"));
    EXPECT_FALSE(UsableStoredPassword(*Settings(group + "chatcolor=5\n"), "bob"));
    // An entry that exists but holds nothing is the empty password, not a missing one.
    EXPECT_EQ(wxString(), UsableStoredPassword(*Settings(group + "password=\n"), "bob").value_or("none"));
    EXPECT_EQ("pw", UsableStoredPassword(*Settings(group + "password=" + EncodeBase64("pw", true) + "\n"), "bob")
                        .value_or("none"));
    // A value in a form the reader cannot decode counts as no password at all.
    EXPECT_FALSE(UsableStoredPassword(*Settings(group + "password=prot1:AAAA\n"), "bob"));
}

TEST(AccountSettings, ServerFromTheAccountAndPortPerServerWithDefaults)
{
    auto config = Settings("[accounts/" + Key("bob") + "]\nserver=lobby.example.org\nport=1\n"
                           "[server/lobby.example.org]\nport=4000\n");
    EXPECT_EQ("lobby.example.org", AccountServer(*config, "bob"));
    // The port comes from the server's own group; the account's port=1 is not used by ServerPort.
    EXPECT_EQ("4000", ServerPort(*config, "lobby.example.org"));
    // An unknown account gives the default lobby host, and a host with no server group gives
    // 17171.
    EXPECT_EQ(kDefaultLobbyHost, AccountServer(*config, "carl"));
    EXPECT_EQ("17171", ServerPort(*config, kDefaultLobbyHost));
}

TEST(AccountSettings, AutoLoginReadsTheGroupOfTheStoredKeyAndItsOwnPort)
{
    EXPECT_FALSE(AutoLoginAccount(*Settings("enablebeep=1\n")));
    // A group of that name counts as switched on, as a bare key would.
    EXPECT_TRUE(AutoLoginAccount(*Settings("[autologin]\nx=1\n")));

    auto full = Settings("autologin=" + Key("bob") + "\n[accounts/" + Key("bob") + "]\npassword=" +
                         EncodeBase64("pw", true) + "\nserver=127.0.0.1\nport=4000\n[server/127.0.0.1]\nport=9\n");
    const std::optional<LoginAccount> account = AutoLoginAccount(*full);
    ASSERT_TRUE(account);
    EXPECT_EQ("bob", account->name);
    EXPECT_EQ("pw", account->password);
    EXPECT_EQ("127.0.0.1", account->server);
    // Unlike ServerPort, the auto-login port is the account group's 4000, not the 9 under
    // server/127.0.0.1.
    EXPECT_EQ("4000", account->port);

    // An empty autologin value still switches auto-login on, with an empty name and the default
    // host and port.
    const std::optional<LoginAccount> empty = AutoLoginAccount(*Settings("autologin=\n"));
    ASSERT_TRUE(empty);
    EXPECT_EQ("", empty->name);
    EXPECT_EQ("", empty->password);
    EXPECT_EQ(kDefaultLobbyHost, empty->server);
    EXPECT_EQ("17171", empty->port);
}

TEST(AccountSettings, ChatColourFallsBackToTheLanguageDefault)
{
    auto config = Settings("[accounts/" + Key("bob") + "]\nchatcolor=-16776961\n");
    auto english = Settings("");
    auto custom = Settings("[translations/channel]\ndefaultcolor=255\n");
    // -16776961 read as an unsigned 32-bit value is 4294967296 - 16776961 = 4278190335, which is
    // 0xFF0000FF.
    EXPECT_EQ(0xFF0000FFu, ChatColourOf(*config, *english, "bob"));
    // With no account entry and no defaultcolor in the language configuration, 0xFFBB9F8C is used;
    // the custom language's defaultcolor=255 replaces it.
    EXPECT_EQ(0xFFBB9F8Cu, ChatColourOf(*config, *english, "carl"));
    EXPECT_EQ(255u, ChatColourOf(*config, *custom, "carl"));
}
