// "vexo.ini" through a real window: kept line for line, never written over when it
// could not be read, and two users whose account keys differ only in case kept apart.
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dialog_script.h"
#include "log_catcher.h"
#include "mainwindow/ids.h"
#include "session/account_settings.h"
#include "session_fixture.h"
#include "text/account_key.h"
#include "text/stored_password.h"

namespace
{
// The lines the window writes for its own geometry at every close.
std::string WithoutGeometry(const std::string& file)
{
    std::string kept;
    size_t from = 0;
    while (from < file.size())
    {
        size_t end = file.find('\n', from);
        end = end == std::string::npos ? file.size() : end + 1;
        const std::string line = file.substr(from, end - from);
        bool geometry = false;
        for (const char* key : {"x=", "y=", "width=", "height=", "maximized="})
            geometry = geometry || line.rfind(key, 0) == 0;
        if (!geometry)
            kept += line;
        from = end;
    }
    return kept;
}

// Marks a file immutable (chattr +i) while it lives, where the file system and the
// user's rights allow it.
class ImmutableFile
{
public:
    explicit ImmutableFile(const char* path) : m_fd(open(path, O_RDONLY | O_CLOEXEC))
    {
        m_set = m_fd >= 0 && ioctl(m_fd, FS_IOC_GETFLAGS, &m_flags) == 0 && Set(m_flags | FS_IMMUTABLE_FL);
        m_error = errno;
    }
    ~ImmutableFile()
    {
        if (m_set)
            Set(m_flags);
        if (m_fd >= 0)
            close(m_fd);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool IsSet() const { return m_set; }
    int Error() const { return m_error; }

private:
    bool Set(int flags) { return ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0; }

    int m_fd;
    int m_flags = 0;
    bool m_set = false;
    int m_error = 0;
};

using SettingsFileTest = SessionTest;
using namespace std::string_literals;
} // namespace

TEST_F(SettingsFileTest, AStartAndACloseKeepTheFileLineForLine)
{
    const std::string handWritten = "; written by hand\n"
                                    "disableslaps=1\n"
                                    "[accounts]\n"
                                    "[accounts/Ym9i]\n"
                                    "password=" + EncodeBase64("hunter2", true).ToStdString() + "\n"
                                    "chatcolor = 255\n"
                                    "[accounts/Ym9I]\n"
                                    "chatcolor=65280\n"
                                    "[accounts/a\\+b]\n"
                                    "server=\"  spaced\\thost\"\n"
                                    "[my\\ own\\ group]\n"
                                    "wish=one\\\\two\n"
                                    "  # an indented note\n"
                                    "[layout]\n"
                                    "maximized=0\n"
                                    "x=10\n"
                                    "y=10\n"
                                    "width=700\n"
                                    "height=500\n"
                                    "[server/lobby.example.org]\n"
                                    "port=17000\n";
    // Cut at its NUL, each line would run on into the header after it (the window's
    // own group goes in behind "[mine]"), and the lines below that header would land in
    // the wrong group at the next start.
    const std::string withNuls = "disableslaps=1\0junk\n[mine]\nnote=a\0b\n[accounts/Ym9i]\npassword=Qm7X\n"s;
    // As editors on Windows save it: the mark is no part of the first line.
    const std::string mark = "\xEF\xBB\xBF";
    const std::string layout = "[layout]\nmaximized=0\nx=10\ny=10\nwidth=700\nheight=500\n";
    // Hand-made, each group inside the one before, far deeper than the stack could
    // follow one call a group.
    std::string deep = "[";
    for (int n = 1; n < 524288; ++n)
        deep += "a/";
    deep += "z]\n";
    const struct
    {
        const char* name;
        std::string file;
        std::string savedBesideGeometry;
        bool removedWhileOpen = false; // the whole file comes back at the close
    } rows[] = {
        {"written by hand", handWritten, WithoutGeometry(handWritten)},
        {"holding NULs", withNuls,
         "disableslaps=1\0junk\n[mine]\nnote=a\0b\n[layout]\n[accounts/Ym9i]\npassword=Qm7X\n"s},
        {"a byte-order mark before the layout", mark + layout, mark + "[layout]\n"},
        {"a byte-order mark before a comment", mark + "; from Windows\n" + layout,
         mark + "; from Windows\n[layout]\n"},
        // The window's own group goes first, as the toolkit puts it: the file's groups
        // have no header but the innermost one.
        {"groups 524,288 deep", deep, "[layout]\n" + deep},
        {"removed while the window is open", handWritten, WithoutGeometry(handWritten), true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        WriteSettings(row.file);
        LogCatcher log;
        OpenFrame();
        if (row.removedWhileOpen)
        {
            ASSERT_TRUE(std::filesystem::remove("vexo.ini"));
        }
        CloseFrame();
        EXPECT_EQ(row.savedBesideGeometry, WithoutGeometry(ReadFile("vexo.ini")));
        EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
    }
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsLeftAsItIs)
{
    const std::string accounts = "[accounts/Ym9i]\npassword=x\n[mine]\n";
    const struct
    {
        const char* name;
        std::string bytes;
        void (*make)(); // instead of the bytes
    } rows[] = {
        // One byte typed in by hand in another encoding, or a form that only a lax
        // decoder takes, makes the whole file unreadable as UTF-8.
        {"Latin-1", accounts + "note=Andr\xe9\n", nullptr},
        {"an encoded surrogate", accounts + "note=\xed\xa0\x80\n", nullptr},
        // Something that exists under the name but is no file: a first start, nothing
        // written. A rename could replace a FIFO; a folder it could not.
        {"a FIFO", "", [] { ASSERT_EQ(0, mkfifo("vexo.ini", 0644)); }},
        {"a folder", "", [] {
             ASSERT_EQ(0, mkdir("vexo.ini", 0755));
             WriteFile("vexo.ini/keep", "data");
         }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all("vexo.ini");
        if (row.make != nullptr)
            row.make();
        else
            WriteSettings(row.bytes);
        {
            LogCatcher log;
            DialogScript script;
            if (row.make != nullptr)
                script.ExpectFile().Cancel(); // the language selection of a first start
            OpenFrame();
            ClickMenu(ID_DISABLE_SLAPS);
            CloseFrame();
            script.Verify();
            if (row.make == nullptr)
            {
                EXPECT_EQ(1u, log.Messages().size());
                if (!log.Messages().empty())
                {
                    EXPECT_TRUE(log.Messages()[0].EndsWith("Failed to read config options.")) << log.Messages()[0];
                }
            }
            else
            {
                EXPECT_EQ(0u, log.Messages().size());
            }
        }
        struct stat status;
        ASSERT_EQ(0, lstat("vexo.ini", &status));
        if (row.make == nullptr)
        {
            EXPECT_EQ(row.bytes, ReadFile("vexo.ini"));
        }
        else
        {
            EXPECT_FALSE(S_ISREG(status.st_mode));
            if (S_ISDIR(status.st_mode))
            {
                EXPECT_EQ("data", ReadFile("vexo.ini/keep"));
            }
        }
    }
}

TEST_F(SettingsFileTest, ASaveThatCannotBeMadeSaysSoOnce)
{
    const std::string file = "[layout]\nwidth=700\n";
    WriteSettings(file);
    LogCatcher log;
    {
        const ImmutableFile immutable("vexo.ini");
        if (!immutable.IsSet())
            GTEST_SKIP() << "no immutable files here: " << std::strerror(immutable.Error());
        OpenFrame();
        ClickMenu(ID_DISABLE_SLAPS);
        CloseFrame();
    }
    EXPECT_EQ(file, ReadFile("vexo.ini"));
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(wxNOT_FOUND, log.Messages()[0].Find("'vexo.ini'")) << log.Messages()[0];
    EXPECT_NE(wxNOT_FOUND, log.Messages()[0].Find(std::strerror(EPERM))) << log.Messages()[0];
}

TEST_F(SettingsFileTest, ADamagedFileGivesAFewMessagesAndHowManyMore)
{
    // Each of these lines once gave its own messages, and the window showed them all.
    std::string file = "[mine]\n";
    for (int n = 0; n < 100000; ++n)
        file += "k=v\n";
    WriteSettings(file);
    LogCatcher log;
    OpenFrame();
    // Two messages for each line after the first, the first five shown.
    ASSERT_EQ(6u, log.Messages().size());
    EXPECT_TRUE(log.Messages()[0].EndsWith("file 'vexo.ini', line 3: key 'k' was first found at line 1."))
        << log.Messages()[0];
    const wxString& last = log.Messages()[5];
    const int at = last.Find("... and ");
    ASSERT_NE(wxNOT_FOUND, at) << last;
    EXPECT_TRUE(last.EndsWith(" more problems in the file.")) << last;
    wxString count; // written as the user's locale writes numbers
    for (const wxUniChar c : last.Mid(at).BeforeFirst('m'))
        if (wxIsdigit(c))
            count += c;
    EXPECT_EQ("199993", count) << last;
    CloseFrame();
    EXPECT_EQ(file + "[layout]\n", WithoutGeometry(ReadFile("vexo.ini")));
}

TEST_F(SettingsFileTest, BobAndBoHLogInAsTwoAccounts)
{
    WriteSettings(AccountSettings("bob", "password=" + ProtectPassword("bobpw").ToStdString() + "\n") +
                  AccountSettings("boH") + "[server/127.0.0.1]\nport=" + Port() + "\n");
    OpenFrame();

    DialogScript script;
    InputStep& pick = script.ExpectInput().Select("boH").PressOk();
    InputStep& ask = script.ExpectInput().Type("hpw").PressOk(); // bob's password is not boH's
    ClickMenu(ID_LOGIN_AS);
    script.Verify();
    EXPECT_EQ(2u, pick.Shown().items.size());
    EXPECT_TRUE(ask.Came());
    ASSERT_TRUE(WaitFor([&] { return lobby.Logins().size() == 1; }));
    EXPECT_EQ("boH", lobby.Logins()[0].name);
    EXPECT_EQ("hpw", lobby.Logins()[0].password);
    ASSERT_TRUE(WaitFor([&] { return StatusStartsWith("Connected"); }));

    CloseFrame();
    SettingsStore saved;
    ASSERT_TRUE(saved.ParseUtf8(ReadFile("vexo.ini")));
    EXPECT_EQ("bobpw", UsableStoredPassword(saved, "bob").value_or("none"));
    EXPECT_EQ("hpw", UsableStoredPassword(saved, "boH").value_or("none"));
}
