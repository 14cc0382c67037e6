// Text in the user's own code page, end to end against the test lobby: what a typed
// line and a login put on the wire, and how a peer's bytes are shown. The program
// chooses its code page once at start; each row here puts its own in use instead.
#include <wx/textctrl.h>

#include "mainwindow/ids.h"
#include "platform/codepage.h"
#include "session_fixture.h"

namespace
{
using Commands = std::vector<std::string>;

class CodePageTest : public SessionTest
{
protected:
    void Enter(const wxString& text)
    {
        wxTextCtrl* input = MainFrameProbe::InputLine(*frame);
        input->ChangeValue(text);
        SendCommandEvent(input, wxEVT_TEXT_ENTER, ID_INPUT_LINE);
    }
};
} // namespace

TEST_F(CodePageTest, TypedLinesGoOutAndPeersLinesShowInTheCodePageInUse)
{
    const struct
    {
        int codePage;
        const char* typed; // UTF-8
        std::string sent;
        std::string received;
        const char* shown; // UTF-8
    } cases[] = {
        {1250, "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85",
         "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9",
         "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85"},
        // What the code page cannot hold goes out as "?" rather than losing the line.
        {1252, "cze\xC5\x9B\xC4\x87", "cze??", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {932, "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF",
         "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD", "\x82\xB1\x82\xF1 \x82",
         "\xE3\x81\x93\xE3\x82\x93 ?"},
    };
    OpenFrame();
    ASSERT_TRUE(LogIn("me"));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const ScopedLobbyCodePage page(c.codePage);
        Enter(wxString::FromUTF8(c.typed));
        EXPECT_EQ(Commands({"/send \"<0xFFBB9F8C>" + c.sent + "\""}), NewCommands());
        EXPECT_EQ("", MainFrameProbe::InputLine(*frame)->GetValue());

        MainFrameProbe::ChatView(*frame)->Clear();
        ASSERT_TRUE(lobby.SendLine("/send peer \"" + c.received + "\""));
        const wxString shown = "peer: " + wxString::FromUTF8(c.shown);
        EXPECT_TRUE(WaitFor([&] { return Chat().Contains(shown); })) << Chat().utf8_string();
    }
}

TEST_F(CodePageTest, LoginRecordCarriesNameAndPasswordInTheCodePageInUse)
{
    const struct
    {
        int codePage;
        const char* name;
        std::string wireName;
        std::string wirePassword;
    } cases[] = {
        {1250, "Pawe\xC5\x82", "Pawe\xB3", "has\xB3o"},
        {1252, "Pawe\xC5\x82", "Pawe?", "has?o"},
    };
    lobby.NeverAnswer();
    OpenFrame();
    size_t attempts = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const ScopedLobbyCodePage page(c.codePage);
        Connect(wxString::FromUTF8(c.name), wxString::FromUTF8("has\xC5\x82o"));
        ASSERT_TRUE(WaitFor([&] { return lobby.Logins().size() > attempts; }));
        attempts = lobby.Logins().size();
        EXPECT_EQ(c.wireName, lobby.Logins().back().name);
        EXPECT_EQ(c.wirePassword, lobby.Logins().back().password);
    }
}
