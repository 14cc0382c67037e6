// Connecting to the lobby, the login reply, losing the connection, and sending commands.
#include <functional>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "dialog_script.h"
#include "dialogs/InfoDialog.h"
#include "lobby_fixture.h"
#include "mainwindow/ids.h"
#include "platform/addresses.h"
#include "text/account_key.h"
#include "text/stored_password.h"

using namespace std::string_literals;

namespace
{
const wxString kDemoGroup = "accounts/" + Key("demo");

class ConnectionTest : public LobbyTest
{
protected:
    SettingsStore& Config() { return *MainFrameProbe::Config(*frame); }
    wxListBox& Users() { return *MainFrameProbe::UserList(*frame); }
    wxString ChatText() { return MainFrameProbe::ChatView(*frame)->GetValue(); }
    bool Connected() { return MainFrameProbe::Socket(*frame)->IsConnected(); }
};
} // namespace

TEST_F(ConnectionTest, AcceptedLoginShowsWelcomeNotesTheNameAndStoresTheGamesAndPassword)
{
    OpenFrame();
    ASSERT_TRUE(LogIn("demo", "demo"));

    EXPECT_EQ("Connected with localhost (127.0.0.1)", StatusText());
    ASSERT_EQ(1u, lobby.Logins().size());
    EXPECT_EQ("demo", lobby.Logins()[0].name);
    EXPECT_EQ("demo", lobby.Logins()[0].password);
    EXPECT_EQ(0, lobby.RejectedIdentifications());

    // Both "<*>" of the welcome text are white, not the default colour; 0x96 is the en dash.
    const wxString log = MainFrameProbe::HtmlLog(*frame);
    EXPECT_NE(wxNOT_FOUND, log.Find("<span style=\"color:#FFFFFF\">Welcome to </span>"));
    EXPECT_NE(wxNOT_FOUND, log.Find(wxString::FromUTF8("<span style=\"color:#FFFFFF\"> \u2013 the lobby")));
    EXPECT_TRUE(ChatText().StartsWith(wxString::FromUTF8("Welcome to Ostranet \u2013 the lobby")));

    const std::vector<GameEntry>& games = MainFrameProbe::Games(*frame);
    ASSERT_EQ(3u, games.size());
    EXPECT_EQ(2, games[2].id);
    EXPECT_EQ("Brennock", games[2].name);
    EXPECT_EQ("Calvornis", frame->GetGameName("1"));

    EXPECT_EQ("demo", wxJoin(Users().GetStrings(), ','));
    EXPECT_EQ("demo", wxJoin(MainFrameProbe::RecentNames(*frame), ','));

    // The password is kept only in the protected form.
    const wxString stored = Config().Read(kDemoGroup + "/password", wxString());
    EXPECT_EQ("demo", ReadStoredPassword(stored));
    EXPECT_EQ(wxNOT_FOUND, stored.Find("demo"));
    EXPECT_NE(EncodeBase64("demo", true), stored);
}

TEST_F(ConnectionTest, EachRefusalShowsItsMessageAndForgetsWhatItShould)
{
    struct Case
    {
        const char* reason;
        const char* message;
        bool groupKept;
        bool nameKept;
    };
    const Case cases[] = {
        {"translateInvalidCharactersInName", "Error: Your user name contains invalid characters", false, false},
        {"translateInvalidUserName", "Error: Invalid user name", false, false},
        {"translateInvalidPassword", "Error: Invalid password", true, true},
        {"translateAlreadyLogIn", "Error: The user is already logged in", true, true},
        {"Lobby closed for maintenance", "Lobby closed for maintenance", false, false},
    };
    OpenFrame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reason);
        Config().Write(kDemoGroup + "/password", EncodeBase64("old", true));
        Config().Write(kDemoGroup + "/color", "-1");
        lobby.RefuseWith(c.reason);
        DialogScript script;
        InfoStep& notice = script.ExpectInfo().PressOk();

        Connect("demo", "demo");
        ASSERT_TRUE(WaitFor([&] { return notice.Came() && StatusText() == "Not connected"; }));
        script.Verify();

        EXPECT_EQ("vexo2.1", notice.Shown().title);
        EXPECT_EQ(c.message, notice.Shown().text);
        EXPECT_EQ(INFO_MESSAGE, notice.Shown().type);
        EXPECT_FALSE(Connected());
        EXPECT_EQ(c.nameKept ? "demo" : "", MainFrameProbe::UserName(*frame));
        EXPECT_EQ(c.groupKept, Config().HasEntry(kDemoGroup + "/color"));
        const wxString stored = Config().Read(kDemoGroup + "/password", wxString());
        if (c.reason == "translateAlreadyLogIn"s)
            EXPECT_EQ("demo", ReadStoredPassword(stored));
        else
            EXPECT_FALSE(Config().HasEntry(kDemoGroup + "/password"));
    }
}

TEST_F(ConnectionTest, FailedAttemptAsksToReconnectAndYesUsesTheAccountGroupsPort)
{
    // Find a port nobody listens on: one the system just gave out and took back.
    testlobby::TestLobby gone;
    ASSERT_TRUE(gone.Start());
    const std::string deadPort = std::to_string(gone.Port());
    gone.Stop();

    WriteSettings(AccountSettings("demo"));
    OpenFrame();
    DialogScript script;
    InfoStep& question = script.ExpectInfo().PressYes();
    frame->ConnectToServer("demo", "demo", "127.0.0.1", deadPort);
    ASSERT_TRUE(WaitFor([&] { return question.Came(); }));
    EXPECT_EQ("vexo2.1", question.Shown().title);
    EXPECT_EQ("Connection lost. Try to reconnect?", question.Shown().text);
    EXPECT_EQ(INFO_QUESTION, question.Shown().type);
    // Nobody was in a channel, so nobody is said to leave.
    EXPECT_EQ("", ChatText());

    ASSERT_TRUE(WaitFor([&] { return StatusStartsWith("Connected with "); }));
    EXPECT_EQ(1, lobby.Connections());
    ASSERT_EQ(1u, lobby.Logins().size());
    EXPECT_EQ("demo", lobby.Logins()[0].password);
}

TEST_F(ConnectionTest, AttemptsThatFailAtOnceStillAskToReconnect)
{
    // An unresolved address is 0.0.0.0, which reaches this machine: the lobby listening
    // here on the same port must not receive the login. A broadcast address makes
    // connect() itself fail, which the socket reports by no event.
    OpenFrame();
    for (const char* host : {"", "no-such-host.invalid", "255.255.255.255"})
    {
        SCOPED_TRACE(host);
        DialogScript script;
        InfoStep& question = script.ExpectInfo().PressNo();
        frame->ConnectToServer("demo", "demo", host, Port());
        EXPECT_EQ("Connecting to server...", StatusText());
        ASSERT_TRUE(WaitFor([&] { return question.Came(); }));
        EXPECT_EQ("Connection lost. Try to reconnect?", question.Shown().text);
        EXPECT_EQ("Not connected", StatusText());
        script.Verify();
    }
    EXPECT_FALSE(Connected());
    // The lobby takes connections in the order they come: had an attempt reached it, a
    // login that follows would be its second.
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(1, lobby.Connections());
}

TEST_F(ConnectionTest, ReconnectWithoutServerAndPortInTheGroupUsesTheDefaults)
{
    if (std::string(kDefaultLobbyHost) != "localhost")
        GTEST_SKIP() << "the default lobby host is not this machine";
    testlobby::TestLobby fallback;
    if (!fallback.Start(17171))
        SKIP_UNLESS_UNDER_CTEST("port 17171 is in use");

    WriteSettings("[" + kDemoGroup.ToStdString() + "]\ncolor=-1\n");
    OpenFrame();
    ASSERT_TRUE(LogIn());
    DialogScript script;
    InfoStep& question = script.ExpectInfo().PressYes();
    lobby.CloseConnection();
    ASSERT_TRUE(WaitFor([&] { return question.Came(); }));
    ASSERT_TRUE(WaitFor([&] { return StatusStartsWith("Connected with "); }));
    EXPECT_EQ(1, fallback.Connections());
    EXPECT_EQ(1, lobby.Connections());
    CloseFrame();
}

TEST_F(ConnectionTest, LossAfterLoginShowsTheOwnNameLeavingAndNoAnswersNo)
{
    OpenFrame();
    ASSERT_TRUE(LogIn());
    frame->AddChannel("Selvane");
    MainFrameProbe::ChatView(*frame)->Clear();
    DialogScript script;
    InfoStep& question = script.ExpectInfo().PressNo();

    lobby.CloseConnection();
    ASSERT_TRUE(WaitFor([&] { return question.Came(); }));
    EXPECT_EQ("Not connected", StatusText());
    EXPECT_TRUE(ChatText().Matches("[??:??:??] User demo left channel\n"));
    EXPECT_EQ(0u, Users().GetCount());
    EXPECT_EQ(0u, MainFrameProbe::ChannelChoice(*frame)->GetCount());

    // A lost connection keeps the name: the next reconnect or Login as uses it.
    EXPECT_EQ("demo", MainFrameProbe::UserName(*frame));
    // Had the answer reconnected, a login that follows would be the lobby's third.
    ASSERT_TRUE(LogIn());
    EXPECT_EQ(2, lobby.Connections());
}

TEST_F(ConnectionTest, ConnectingWhileConnectedDropsTheOldConnectionSilently)
{
    OpenFrame();
    ASSERT_TRUE(LogIn("demo", "demo"));
    frame->AddChannel("Selvane");
    const wxString chatBefore = ChatText();
    // Half a line of the old connection must not prefix the new one's first message.
    lobby.SendRaw("/send \"bob\" \"unfinish");
    ASSERT_TRUE(WaitFor([&] { return !MainFrameProbe::PendingInput(*frame).empty(); }));
    lobby.NeverAnswer();

    Connect("alice", "secret");
    EXPECT_EQ("Connecting to server...", StatusText());
    EXPECT_EQ(0u, Users().GetCount());
    EXPECT_EQ(0u, MainFrameProbe::ChannelChoice(*frame)->GetCount());
    EXPECT_EQ("alice", MainFrameProbe::UserName(*frame));
    EXPECT_EQ("secret", MainFrameProbe::Password(*frame));
    EXPECT_TRUE(MainFrameProbe::PendingInput(*frame).empty());

    ASSERT_TRUE(WaitFor([&] { return lobby.Logins().size() == 2; }));
    lobby.SendAcceptedReply();
    ASSERT_TRUE(WaitFor([&] { return StatusStartsWith("Connected with "); }));
    EXPECT_EQ("alice", lobby.Logins()[1].name);
    EXPECT_EQ(2, lobby.Connections());
    // No chat line and no reconnect question for the connection that ended here.
    EXPECT_FALSE(ChatText().Contains("left channel"));
    EXPECT_TRUE(ChatText().StartsWith(chatBefore));
}

TEST_F(ConnectionTest, AutoLoginCheckMarkFollowsTheAccountOfEachConnection)
{
    const std::string autoLogin = "autologin=" + Key("demo").ToStdString() + "\n";
    // The window logs in by itself at start: send that attempt to the lobby too.
    lobby.NeverAnswer();
    WriteSettings(autoLogin + AccountSettings("demo"));
    OpenFrame();
    wxMenuItem* item = MainFrameProbe::MenuBar(*frame)->FindItem(ID_AUTO_LOGIN);
    const struct
    {
        const char* name;
        bool checked;
    } cases[] = {{"demo", true}, {"alice", false}, {"Demo", false}, {"demo", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Connect(c.name, "x");
        EXPECT_EQ(c.checked, item->IsChecked());
    }
    CloseFrame();
    const std::string ini = ReadFile("vexo.ini");
    // Only the save at the close writes the layout: the entry beside it is its work, and
    // still the only one.
    ASSERT_NE(std::string::npos, ini.find("[layout]\n")) << ini;
    EXPECT_NE(std::string::npos, ini.find(autoLogin)) << ini;
    EXPECT_EQ(ini.find(autoLogin), ini.rfind("autologin=")) << ini;
}

TEST_F(ConnectionTest, SendCommandWritesTheCodePageBytesAndOneNulOnlyWhileConnected)
{
    OpenFrame();
    frame->SendCommand("/before");
    ASSERT_TRUE(LogIn());
    const size_t loginBytes = lobby.Received().size();

    frame->SendCommand("/join \"Selvane\"");
    frame->SendCommand("");
    frame->SendCommand(wxString::FromUTF8("\u4e2d\u6587")); // not in the code page: "?" each
    frame->SendCommand(wxString::FromUTF8("caf\u00e9 \u20ac"));
    const std::string expected = "/join \"Selvane\"\0\0??\0caf\xe9 \x80\0"s;
    ASSERT_TRUE(WaitFor([&] { return lobby.Received().size() >= loginBytes + expected.size(); }));
    EXPECT_EQ(expected, lobby.Received().substr(loginBytes));
    EXPECT_EQ(std::string::npos, lobby.Received().find("/before"));
}

TEST_F(ConnectionTest, WindowClosingWhileTheConnectionDropsAsksNothing)
{
    OpenFrame();
    ASSERT_TRUE(LogIn());
    lobby.CloseConnection();
    // Waiting without pumping events makes the loss arrive while the window waits to be
    // deleted; a reconnect question then would run a nested loop in which the window is
    // deleted under its own handler.
    ASSERT_TRUE(lobby.WaitForDisconnect(5000 * kSanitizerSlowdown));
    // Closing waits until no window is left: a question would be one.
    CloseFrame();
}

// A loss the socket reported just before the user ended the connection waits in the
// queue behind the command that ended it: it belongs to a connection that is over.
TEST_F(ConnectionTest, ALossReportedBeforeTheConnectionEndedAsksNothing)
{
    const struct
    {
        const char* then;
        std::function<void()> act;
        bool asked;
        const char* status; // what the status line begins with afterwards
    } rows[] = {
        {"nothing ends it", [] {}, true, "Not connected"},
        {"Logout", [&] { ClickMenu(ID_LOGOUT); }, false, "Not connected"},
        {"Login as another account", [&] { Connect("alice", "secret"); }, false, "Connected with "},
    };
    OpenFrame();
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.then);
        ASSERT_TRUE(LogIn());
        ASSERT_TRUE(WaitForQueuedWork());
        DialogScript script;
        InfoStep* question = r.asked ? &script.ExpectInfo().PressNo() : nullptr;

        // The lobby goes, and the socket's report of it is queued but not yet handled
        // when the user acts.
        wxTheApp->SuspendProcessingOfPendingEvents();
        lobby.CloseConnection();
        const bool reported = WaitOnMainLoop([] { return wxTheApp->HasPendingEvents(); });
        if (reported)
            r.act();
        wxTheApp->ResumeProcessingOfPendingEvents();
        ASSERT_TRUE(reported) << "the socket reported nothing";
        ASSERT_TRUE(WaitForQueuedWork());
        if (question)
        {
            EXPECT_TRUE(WaitFor([&] { return question->Came(); }));
        }
        script.Verify();
        EXPECT_TRUE(WaitFor([&] { return StatusStartsWith(r.status); })) << StatusText();
    }
}
