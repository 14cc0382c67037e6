// Login as, Logout and Exit, and the automatic login at start-up, against the test lobby.
#include <chrono>
#include <thread>

#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "dialog_script.h"
#include "dialogs/InputDialog.h"
#include "mainwindow/ids.h"
#include "platform/addresses.h"
#include "session_fixture.h"
#include "support/test_support.h"
#include "text/account_key.h"
#include "text/stored_password.h"

namespace
{
// An account group in "vexo.ini"; its lines end with a line feed each.
std::string Account(const char* name, const std::string& lines)
{
    // Key turns the name into the account key used in the group header, so the test need not know
    // that form. The following lines must each end with a line feed, because the next group's
    // header follows at once.
    return "[accounts/" + Key(name).ToStdString() + "]\n" + lines;
}

std::string Sealed(const char* password)
{
    // The password in the sealed form the window stores, so the test can check that it reaches the
    // lobby as plain text again.
    return ProtectPassword(password).ToStdString();
}

class SessionMenuTest : public SessionTest
{
protected:
    // The accounts reach the lobby through the per-server port of Login as.
    std::string LobbyServer() { return "[server/127.0.0.1]\nport=" + Port() + "\n"; }

    // The tick of the auto-login item, which the autologin rows expect exactly when the settings
    // hold an autologin entry.
    bool AutoLoginTicked() { return MainFrameProbe::MenuBar(*frame)->IsChecked(ID_AUTO_LOGIN); }

    // Waits for the count-th login the lobby has seen, counting from 1, and returns it. On timeout
    // the expectation fails and an empty attempt is returned instead of an index past the end, so
    // count must be at least 1.
    testlobby::LoginAttempt WaitForLogin(size_t count)
    {
        EXPECT_TRUE(WaitFor([&] { return lobby.Logins().size() >= count; }));
        const auto logins = lobby.Logins();
        return logins.size() >= count ? logins[count - 1] : testlobby::LoginAttempt();
    }
};
} // namespace

// Three passwords stored three ways: sealed, in base64, and empty. Each Login as must send the
// stored one without asking, so the script holds only the three list picks.
TEST_F(SessionMenuTest, StoredAccountsConnectWithTheirPasswordWithoutAsking)
{
    WriteSettings(Account("carl", "password=" + Sealed("secret") + "\nserver=127.0.0.1\n") +
                  Account("Bob", "password=" + EncodeBase64("old", true).ToStdString() + "\nserver=127.0.0.1\n") +
                  Account("anna", "password=\nserver=127.0.0.1\n") + LobbyServer());
    OpenFrame();

    DialogScript script;
    InputStep& pick = script.ExpectInput().Select("carl").PressOk();
    script.ExpectInput().Select("Bob").PressOk();
    script.ExpectInput().Select("anna").PressOk();
    ClickMenu(ID_LOGIN_AS);
    EXPECT_EQ("carl", WaitForLogin(1).name);
    EXPECT_EQ("secret", lobby.Logins()[0].password);
    ClickMenu(ID_LOGIN_AS);
    EXPECT_EQ("Bob", WaitForLogin(2).name);
    EXPECT_EQ("old", lobby.Logins()[1].password);
    ClickMenu(ID_LOGIN_AS);
    EXPECT_EQ("anna", WaitForLogin(3).name);
    EXPECT_EQ("", lobby.Logins()[2].password);
    script.Verify();

    EXPECT_EQ("Login as...", pick.Shown().title);
    EXPECT_EQ("Please select an username", pick.Shown().text);
    EXPECT_EQ(INPUT_LIST_AND_TEXT, pick.Shown().type);
    // The accounts come out case-sensitively sorted, with Bob before the lowercase names, and not
    // in the file's order of carl, Bob, anna.
    EXPECT_EQ(Strings({"Bob", "anna", "carl"}), pick.Shown().items);
    // Nobody has logged in yet, so the name field starts empty.
    EXPECT_EQ("", pick.Shown().field);
}

// A stored value that cannot be opened as a sealed password counts as none. After the pick, the
// password dialog asks, and the typed text is what reaches the lobby.
TEST_F(SessionMenuTest, PasswordIsAskedWhenNoneIsStoredOrTheSealedOneCannotBeOpened)
{
    WriteSettings(Account("dora", "password=prot1:AAAAAAAA\nserver=127.0.0.1\n") + LobbyServer());
    OpenFrame();

    DialogScript script;
    script.ExpectInput().Select("dora").PressOk();
    InputStep& ask = script.ExpectInput().Type("typed").PressOk();
    ClickMenu(ID_LOGIN_AS);
    script.Verify();
    EXPECT_EQ("Login as...", ask.Shown().title);
    EXPECT_EQ("Please enter password", ask.Shown().text);
    EXPECT_EQ(INPUT_PASSWORD, ask.Shown().type);
    EXPECT_EQ("", ask.Shown().field);
    EXPECT_EQ("typed", WaitForLogin(1).password);
}

// A name with no account goes to the default lobby host, on the port from that host's server
// group. The test skips unless that host is this machine, because only then does it reach the test
// lobby.
TEST_F(SessionMenuTest, UnknownNameGoesToTheDefaultHostOnThatHostsPort)
{
    const std::string host = kDefaultLobbyHost;
    if (host != "localhost" && host != "127.0.0.1")
        GTEST_SKIP() << "the default lobby host is not this machine";
    WriteSettings("[server/" + host + "]\nport=" + Port() + "\n");
    OpenFrame();

    DialogScript script;
    script.ExpectInput().Type("newbie").PressOk();
    script.ExpectInput().Type("pw1").PressOk();
    ClickMenu(ID_LOGIN_AS);
    script.Verify();
    const testlobby::LoginAttempt login = WaitForLogin(1);
    EXPECT_EQ("newbie", login.name);
    EXPECT_EQ("pw1", login.password);
}

TEST_F(SessionMenuTest, CancelAtEitherDialogLeavesTheSessionAsItWas)
{
    OpenFrame();
    ASSERT_TRUE(LogIn("me"));
    const wxString status = StatusText();
    const wxString chat = Chat();
    // Takes away the commands of the login itself, so the later call sees only what the cancels
    // sent.
    NewCommands();

    DialogScript script;
    // Two runs of Login as: the first is cancelled at the list, the second gets a typed name and
    // is then cancelled at the password.
    script.ExpectInput().PressCancel();
    script.ExpectInput().Type("other").PressOk();
    script.ExpectInput().PressCancel();
    ClickMenu(ID_LOGIN_AS);
    ClickMenu(ID_LOGIN_AS);
    script.Verify();
    // The marker goes over the same connection, after anything the window still had to do.
    EXPECT_TRUE(NewCommands().empty());
    EXPECT_EQ(status, StatusText());
    EXPECT_EQ(chat, Chat());
    // Still the one connection: neither cancel opened a new one or closed the old one.
    EXPECT_EQ(1, lobby.Connections());
    EXPECT_TRUE(lobby.ClientConnected());
    EXPECT_EQ("me", MainFrameProbe::UserName(*frame));
}

// Logging in as another account while connected first leaves as the old one, with a chat line and
// an emptied user list. It then opens a second connection under the new name.
TEST_F(SessionMenuTest, LoginAsWhileConnectedSaysGoodbyeForTheOldAccountAndStartsAnew)
{
    WriteSettings(Account("alice", "password=" + Sealed("secret") + "\nserver=127.0.0.1\n") + LobbyServer());
    OpenFrame();
    ASSERT_TRUE(LogIn("me"));
    frame->AddUserToLists("bob");

    DialogScript script;
    InputStep& pick = script.ExpectInput().Select("alice").PressOk();
    ClickMenu(ID_LOGIN_AS);
    script.Verify();
    // The list dialog opens with the current user's name in its text field.
    EXPECT_EQ("me", pick.Shown().field);
    EXPECT_TRUE(Chat().Contains("User me left channel")) << Chat();
    EXPECT_TRUE(MainFrameProbe::UserList(*frame)->IsEmpty());
    EXPECT_EQ("Connecting to server...", StatusText());
    EXPECT_EQ("alice", MainFrameProbe::UserName(*frame));
    EXPECT_EQ("alice", WaitForLogin(2).name);
    EXPECT_EQ(2, lobby.Connections());
}

TEST_F(SessionMenuTest, AfterAWrongPasswordTheNextLoginAsAsksForIt)
{
    WriteSettings(Account("alice", "password=" + Sealed("wrong") + "\nserver=127.0.0.1\n") + LobbyServer());
    // The lobby now refuses the wrong stored password. The refusal box is answered, and the status
    // must fall back to Not connected before the next attempt.
    lobby.CheckAccounts();
    OpenFrame();

    DialogScript script;
    script.ExpectInput().Select("alice").PressOk();
    InfoStep& refusal = script.ExpectInfo().PressOk();
    ClickMenu(ID_LOGIN_AS);
    ASSERT_TRUE(WaitFor([&] { return refusal.Came() && StatusText() == "Not connected"; }));
    EXPECT_EQ("wrong", lobby.Logins()[0].password);

    script.ExpectInput().Select("alice").PressOk();
    // After the refusal the stored password is no longer sent: the password dialog asks, and the
    // typed one is accepted.
    InputStep& ask = script.ExpectInput().Type("secret").PressOk();
    ClickMenu(ID_LOGIN_AS);
    script.Verify();
    EXPECT_EQ(INPUT_PASSWORD, ask.Shown().type);
    EXPECT_EQ("secret", WaitForLogin(2).password);
    EXPECT_TRUE(WaitFor([&] { return StatusText().StartsWith("Connected"); }));
}

TEST_F(SessionMenuTest, LogoutLeavesTheLobbyButKeepsTheOwnName)
{
    OpenFrame();
    ASSERT_TRUE(LogIn("me"));
    frame->AddUserToLists("bob");

    ClickMenu(ID_LOGOUT);
    EXPECT_EQ("Not connected", StatusText());
    EXPECT_TRUE(MainFrameProbe::UserList(*frame)->IsEmpty());
    EXPECT_TRUE(Chat().Contains("User me left channel")) << Chat();
    // The name is kept after the logout, and the next Login as offers it in its field.
    EXPECT_EQ("me", MainFrameProbe::UserName(*frame));
    EXPECT_TRUE(WaitFor([&] { return !lobby.ClientConnected(); }));

    // Not connected any more: no second goodbye.
    const wxString chat = Chat();
    // A second Logout while not connected must add nothing to the chat.
    ClickMenu(ID_LOGOUT);
    EXPECT_EQ(chat, Chat());

    DialogScript script;
    InputStep& next = script.ExpectInput().PressCancel();
    ClickMenu(ID_LOGIN_AS);
    script.Verify();
    EXPECT_EQ("me", next.Shown().field);
}

TEST_F(SessionMenuTest, LogoutWhileConnectingAbandonsTheAttempt)
{
    OpenFrame();
    Connect("me");
    // The lobby has taken the connection, and the window, whose event loop has not run
    // since, still shows the attempt under way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10) * kSanitizerSlowdown;
    // The loop only sleeps on this thread, and its ten-second deadline is multiplied by
    // kSanitizerSlowdown.
    while (lobby.Connections() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(1, lobby.Connections());
    ASSERT_EQ("Connecting to server...", StatusText());

    ClickMenu(ID_LOGOUT);
    // A login sent before the close reaches the lobby ahead of it.
    EXPECT_TRUE(WaitFor([&] { return !lobby.ClientConnected(); }));
    // Once the lobby has seen the close, an empty login list shows that no login record was sent.
    EXPECT_TRUE(lobby.Logins().empty());
    EXPECT_EQ("Not connected", StatusText());
}

TEST_F(SessionMenuTest, ExitClosesTheWindowAndWritesTheSettings)
{
    OpenFrame();
    // A change made only in memory, which the save at Exit must carry into the file.
    Config().Write("disableslaps", 1L);
    ClickMenu(ID_EXIT);
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
    // The window no longer exists, so the pointer is dropped before the fixture's teardown.
    frame = nullptr;
    const std::string saved = ReadFile("vexo.ini");
    EXPECT_NE(std::string::npos, saved.find("disableslaps=1")) << saved;
    EXPECT_NE(std::string::npos, saved.find("[layout]")) << saved;
}

TEST_F(SessionMenuTest, AutologinLogsInWithTheNamedAccountsPasswordServerAndPort)
{
    const std::string alice = "password=" + Sealed("secret") + "\nserver=127.0.0.1\nport=" + Port() + "\n";
    const struct
    {
        const char* name;
        std::string settings;
        const char* login; // the name logged in with "secret"; nullptr: no attempt
    } rows[] = {
        {"no autologin entry", Account("alice", alice), nullptr},
        {"the account group", "autologin=" + Key("alice").ToStdString() + "\n" + Account("alice", alice), "alice"},
        // As an older version wrote it: "alice" as her account key, "secret" in the
        // legacy password form.
        {"a legacy password",
         "autologin=YWxpY2U=\n[accounts/YWxpY2U=]\npassword=NtTeN6Tg\nserver=127.0.0.1\nport=" + Port() + "\n",
         "alice"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The lobby keeps the connections and logins of earlier rows, so each row counts from
        // where the last one left it.
        const int connections = lobby.Connections();
        const size_t logins = lobby.Logins().size();
        WriteSettings(row.settings);
        OpenFrame();
        EXPECT_EQ(row.login != nullptr, AutoLoginTicked());
        if (row.login == nullptr)
        {
            EXPECT_EQ("Not connected", StatusText());
            // Had the start connected, a login that follows would be the second.
            ASSERT_TRUE(LogIn());
            EXPECT_EQ(connections + 1, lobby.Connections());
        }
        else
        {
            const testlobby::LoginAttempt login = WaitForLogin(logins + 1);
            EXPECT_EQ(row.login, login.name);
            EXPECT_EQ("secret", login.password);
            EXPECT_TRUE(WaitFor([&] { return StatusText().StartsWith("Connected"); })) << StatusText();
        }
        CloseFrame();
    }
}

// An autologin entry that is present but empty still ticks the item. It then tries an empty name
// and password on the default host at port 17171, so a second lobby has to listen there.
TEST_F(SessionMenuTest, EmptyAutologinTriesAnEmptyNameOnTheDefaultHostAndPort)
{
    const std::string host = kDefaultLobbyHost;
    if (host != "localhost" && host != "127.0.0.1")
        GTEST_SKIP() << "the default lobby host is not this machine";
    testlobby::TestLobby usual;
    if (!usual.Start(17171))
        SKIP_UNLESS_UNDER_CTEST("port 17171 is taken on this machine");
    usual.AcceptAll();

    WriteSettings("autologin=\n");
    OpenFrame();
    EXPECT_TRUE(AutoLoginTicked());
    ASSERT_TRUE(WaitFor([&] { return !usual.Logins().empty(); }));
    EXPECT_EQ("", usual.Logins()[0].name);
    EXPECT_EQ("", usual.Logins()[0].password);
    CloseFrame();
}
