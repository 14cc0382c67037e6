#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "file_mode.h"
#include "platform/secret_store.h"
#include "support/test_support.h"
#include "text/stored_password.h"

namespace fs = std::filesystem;

namespace
{
// Moves the calling process, which must have one thread, into a user namespace of its
// own in which its user id is the given one.
bool SeenAs(uid_t id)
{
    const uid_t outside = geteuid();
    if (unshare(CLONE_NEWUSER) != 0)
        return false;
    std::ofstream map("/proc/self/uid_map");
    map << id << ' ' << outside << " 1\n";
    map.close();
    return map.good() && getuid() == id;
}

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

    // Without HOME (a service, "env -i") the home directory comes from the user database.
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(nullptr, user);
    const std::string fromDatabase = std::string(user->pw_dir) + "/.config/vexo/secret.key";
    setenv("HOME", "", 1);
    EXPECT_EQ(fromDatabase, SecretKeyPath());
    unsetenv("HOME");
    EXPECT_EQ(fromDatabase, SecretKeyPath());

    // A user without an entry there has no home at all: no key, so nothing is sealed.
    // Root becomes such a user; anyone else is seen as one in a user namespace of their
    // own, where their user id is the stranger's.
    uid_t stranger = 60000;
    while (getpwuid(stranger) != nullptr)
        ++stranger;
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0)
    {
        if (geteuid() == 0 ? setuid(stranger) != 0 : !SeenAs(stranger))
            _exit(2);
        _exit(SecretKeyPath().empty() && ProtectPassword("secret").empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == 2)
        SKIP_UNLESS_UNDER_CTEST("cannot become a user without an entry in the user database here "
                                "(not root, and no user namespaces)");
    EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST_F(StoredPasswordTest, ProcessesMakingTheKeyAtOnceAllSealWithTheOneThatWasKept)
{
    // Each process that finds no key makes one; only one of them can be linked in, and
    // the others must seal with that one rather than fail. A round counts once two of
    // them were seen making a key.
    const fs::path folder = KeyFile().parent_path();
    fs::create_directories(folder);
    constexpr int kProcesses = 8;
    bool contested = false;
    for (int round = 0; round < 50 && !contested; ++round)
    {
        fs::remove(KeyFile());
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
        int start[2], results[2];
        ASSERT_EQ(0, pipe(start));
        ASSERT_EQ(0, pipe(results));
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i)
        {
            const pid_t child = fork();
            ASSERT_NE(-1, child);
            if (child == 0)
            {
                close(start[1]);
                char go;
                (void)read(start[0], &go, 1); // all at once, when the parent closes its end
                const std::string line =
                    std::to_string(i) + " " + ProtectPassword(wxString::Format("pw%d", i)).utf8_string() + "\n";
                _exit(write(results[1], line.data(), line.size()) == ssize_t(line.size()) ? 0 : 1);
            }
            children.push_back(child);
        }
        close(start[0]);
        close(start[1]);
        close(results[1]);
        for (const pid_t child : children)
            waitpid(child, nullptr, 0);

        int keysMade = 0;
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = read(watch, events, sizeof events)) > 0;)
            for (char* at = events; at < events + got;)
            {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->len > 0 && std::string(event->name).rfind("secret.key.", 0) == 0)
                    ++keysMade;
                at += sizeof(inotify_event) + event->len;
            }
        close(watch);
        std::string sealed;
        char buffer[4096];
        for (ssize_t got; (got = read(results[0], buffer, sizeof buffer)) > 0;)
            sealed.append(buffer, static_cast<size_t>(got));
        close(results[0]);
        if (keysMade < 2)
            continue;
        contested = true;

        std::istringstream lines(sealed);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
        {
            const size_t blank = line.find(' ');
            const wxString entry = wxString::FromUTF8(line.substr(blank + 1));
            EXPECT_EQ("pw" + line.substr(0, blank), ReadStoredPassword(entry)) << line;
        }
        EXPECT_EQ(kProcesses, count) << "a process ended without a word";
        EXPECT_EQ(1, std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    EXPECT_TRUE(contested) << "no two processes made a key at the same time";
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
