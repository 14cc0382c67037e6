#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "file_mode.h"
#include "platform/secret_store.h"
#include "support/test_support.h"
#include "text/stored_password.h"

namespace fs = std::filesystem;

namespace
{
// Each test gets its own configuration home, so the key it makes is its own.
class StoredPasswordTest : public testing::Test
{
protected:
    fs::path KeyFile() const { return root / "config" / "vexo" / "secret.key"; }

    const TemporaryHome home{"vexo-secret"};
    const fs::path& root = home.Root();
};
} // namespace

TEST_F(StoredPasswordTest, ProtectedEntryRoundTripsWithoutTheClearText)
{
    for (const wchar_t* password : {L"secret", L"p\u00e4ss \"w0rd\" \u4e2d", L""})
    {
        const wxString entry = ProtectPassword(password);
        SCOPED_TRACE(entry);
        EXPECT_TRUE(entry.StartsWith(kProtectedEntryMark));
        EXPECT_EQ(password, ReadStoredPassword(entry));
        if (*password != 0)
        {
            EXPECT_EQ(wxNOT_FOUND, entry.Find(password));
        }
    }
    // A fresh nonce each time: the same password never gives the same entry twice.
    EXPECT_NE(ProtectPassword("secret"), ProtectPassword("secret"));
}

TEST_F(StoredPasswordTest, KeyIsCreatedForThisUserAloneWhateverTheUmask)
{
    setenv("XDG_CONFIG_HOME", (root / "missing" / "config").c_str(), 1);
    const mode_t previous = umask(0277);
    const wxString entry = ProtectPassword("secret");
    umask(previous);

    const fs::path key = root / "missing" / "config" / "vexo" / "secret.key";
    EXPECT_EQ(key.string(), SecretKeyPath());
    EXPECT_EQ(32u, fs::file_size(key));
    EXPECT_EQ(0600u, ModeOf(key));
    EXPECT_EQ(0700u, ModeOf(key.parent_path()));
    EXPECT_EQ("secret", ReadStoredPassword(entry));
    // No temporary file is left beside the key.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(key.parent_path()), fs::directory_iterator()));
}

TEST_F(StoredPasswordTest, KeyFileFollowsTheConfigurationHome)
{
    EXPECT_EQ(KeyFile().string(), SecretKeyPath());
    // A relative configuration home does not count; the home directory's does.
    setenv("XDG_CONFIG_HOME", "relative/config", 1);
    EXPECT_EQ((root / ".config" / "vexo" / "secret.key").string(), SecretKeyPath());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ((root / ".config" / "vexo" / "secret.key").string(), SecretKeyPath());
}

TEST_F(StoredPasswordTest, AnExistingKeyIsUsedAndNeverReplaced)
{
    fs::create_directories(KeyFile().parent_path());
    const std::string key(32, 'k');
    std::ofstream(KeyFile(), std::ios::binary) << key;
    const wxString entry = ProtectPassword("secret");
    EXPECT_EQ("secret", ReadStoredPassword(entry));
    std::ifstream in(KeyFile(), std::ios::binary);
    EXPECT_EQ(key, std::string(std::istreambuf_iterator<char>(in), {}));

    // A key file of the wrong size is unusable, but it is not overwritten either.
    std::ofstream(KeyFile(), std::ios::binary | std::ios::trunc) << "short";
    EXPECT_EQ("", ProtectPassword("secret"));
    EXPECT_EQ(5u, fs::file_size(KeyFile()));
}

TEST_F(StoredPasswordTest, LegacyEntriesAreDecodedWithThePasswordAlphabet)
{
    const struct
    {
        const char* entry;
        const wchar_t* password;
    } entries[] = {{"NtTeN6Tg", L"secret"}, {"NvcCNlmS9dZI2+==", L"p\u00e4ss w0rd!"}, {"", L""}};
    for (const auto& e : entries)
        EXPECT_EQ(e.password, ReadStoredPassword(e.entry)) << e.entry;
    // Reading never makes a key.
    EXPECT_FALSE(fs::exists(KeyFile()));
}

TEST_F(StoredPasswordTest, UnopenableEntriesGiveNoPassword)
{
    const wxString entry = ProtectPassword("secret");
    ASSERT_TRUE(entry.StartsWith(kProtectedEntryMark));

    wxString flipped = entry;
    const size_t middle = entry.length() / 2 + 3;
    flipped[middle] = flipped[middle] == 'A' ? 'B' : 'A';
    const wxString damaged[] = {
        flipped,
        entry.Left(entry.length() - 4),
        entry + "AAAA",
        entry + "*",
        kProtectedEntryMark,
        wxString(kProtectedEntryMark) + "!!!!",
        wxString(kProtectedEntryMark) + "AAAA",
        // Past the last code point: such text has no UTF-8 form, yet a settings file
        // edited by hand can give it.
        wxString(kProtectedEntryMark) + wxUniChar(0x11A34D) + "NtTeN6Tg",
    };
    for (const wxString& d : damaged)
        EXPECT_EQ("", ReadStoredPassword(d)) << d;

    // Another key, as after the key file was replaced or on another account.
    std::ofstream(KeyFile(), std::ios::binary | std::ios::trunc) << std::string(32, 'z');
    EXPECT_EQ("", ReadStoredPassword(entry));

    fs::remove(KeyFile());
    EXPECT_EQ("", ReadStoredPassword(entry));
    EXPECT_FALSE(fs::exists(KeyFile()));
}
