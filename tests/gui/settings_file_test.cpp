// "vexo.ini" through a real window: kept line for line, never written over when it
// could not be read, and two users whose account keys differ only in case kept apart.
#include <sys/stat.h>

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

using SettingsFileTest = SessionTest;
} // namespace

TEST_F(SettingsFileTest, AStartAndACloseKeepTheFileLineForLine)
{
    const std::string file = "; written by hand\n"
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
    WriteSettings(file);
    OpenFrame();
    CloseFrame();
    EXPECT_EQ(WithoutGeometry(file), WithoutGeometry(ReadFile("vexo.ini")));
}

TEST_F(SettingsFileTest, AFileThatCannotBeReadIsLeftAsItIs)
{
    // One Latin-1 byte typed in by hand makes the whole file unreadable as UTF-8.
    const std::string latin1 = "[accounts/Ym9i]\npassword=x\n[mine]\nnote=Andr\xe9\n";
    WriteSettings(latin1);
    {
        LogCatcher log;
        OpenFrame();
        ClickMenu(ID_DISABLE_SLAPS);
        CloseFrame();
        ASSERT_EQ(1u, log.Messages().size());
        EXPECT_TRUE(log.Messages()[0].EndsWith("Failed to read config options.")) << log.Messages()[0];
    }
    EXPECT_EQ(latin1, ReadFile("vexo.ini"));

    // Something that exists under the name but is no file: a first start, nothing written.
    ASSERT_EQ(0, remove("vexo.ini"));
    ASSERT_EQ(0, mkdir("vexo.ini", 0755));
    WriteFile("vexo.ini/keep", "data");
    DialogScript script;
    script.ExpectFile().Cancel(); // the language selection of a first start
    OpenFrame();
    CloseFrame();
    script.Verify();
    EXPECT_EQ("data", ReadFile("vexo.ini/keep"));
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
