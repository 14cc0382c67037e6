// Enter in the input line: what goes to the lobby, byte for byte, and what stays local.
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "dialog_script.h"
#include "dialogs/InputDialog.h"
#include "mainwindow/ids.h"
#include "session/account_settings.h"
#include "session_fixture.h"
#include "support/test_support.h"

namespace
{
using Commands = std::vector<std::string>;

// Drives the window's input line through a logged-in session and checks the exact commands that
// reach the lobby, which NewCommands returns only once each.
class InputLineTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        OpenFrame();
        input = MainFrameProbe::InputLine(*frame);
        users = MainFrameProbe::UserList(*frame);
    }

    // ChangeValue sets the text without a text-changed event, so only the synthetic Enter makes
    // the window act.
    void Enter(const wxString& text)
    {
        input->ChangeValue(text);
        SendCommandEvent(input, wxEVT_TEXT_ENTER, ID_INPUT_LINE);
    }

    wxTextCtrl* input = nullptr;
    wxListBox* users = nullptr;
};
} // namespace

TEST_F(InputLineTest, ChannelMessageCarriesTheChatColourAndEscapedText)
{
    ASSERT_TRUE(LogIn("me"));
    // Percent and quote become %25 and %22, and a successful send empties the line.
    Enter("50% \"off\" %22");
    EXPECT_EQ("", input->GetValue());

    // -16776961 read as 32 unsigned bits is 0xFF0000FF; the second message carrying it shows the
    // colour is read at each Enter, not at login.
    Config().Write(AccountGroup("me") + "/chatcolor", -16776961L);
    Enter("red");
    EXPECT_EQ(Commands({"/send \"<0xFFBB9F8C>50%25 %22off%22 %2522\"", "/send \"<0xFF0000FF>red\""}),
              NewCommands());
}

TEST_F(InputLineTest, WhisperGoesToEverySelectedUserInListOrderAndNowhereWithoutOne)
{
    ASSERT_TRUE(LogIn("me"));
    for (const char* name : {"anna", "bob", "carl", "dora"})
        frame->AddUserToLists(name);
    // Selected as 3, 0, 2, yet the whispers come out as anna, carl, dora: list order, not click
    // order.
    users->SetSelection(3);
    users->SetSelection(0);
    users->SetSelection(2);
    MainFrameProbe::WhisperBox(*frame)->SetValue(true);

    Enter("psst \"x\"");
    EXPECT_EQ(Commands({"/msg \"anna\" \"psst %22x%22\"", "/msg \"carl\" \"psst %22x%22\"",
                        "/msg \"dora\" \"psst %22x%22\""}),
              NewCommands());

    // With nobody selected the line is still emptied, but nothing goes out.
    users->DeselectAll();
    Enter("anyone?");
    EXPECT_EQ("", input->GetValue());
    EXPECT_EQ(Commands(), NewCommands());
}

TEST_F(InputLineTest, LinesBeginningWithASlashGoOutAsTypedWithoutTabsAndLineFeeds)
{
    ASSERT_TRUE(LogIn("me"));
    // Slash lines are not percent-escaped, "/Slap" is not taken as the slap command, and the tab
    // and line feed are dropped.
    for (const char* line : {"/whois \"b%o\"", "/unignore", "/Slap bob", "/slap", "/be\tep \"bob\"\n"})
        Enter(line);
    EXPECT_EQ(Commands({"/whois \"b%o\"", "/unignore", "/Slap bob", "/slap", "/beep \"bob\""}), NewCommands());
}

TEST_F(InputLineTest, IgnoreCommandsStayLocalAndTakeTheNameAfterThePrefix)
{
    ASSERT_TRUE(LogIn("me"));
    // Enclosing quotes are stripped only as a pair; a lone quote and trailing spaces stay part of
    // the name.
    Enter("/ignore \"bob\"");
    Enter("/ignore \"carl");
    Enter("/ignore dora  ");
    EXPECT_TRUE(Ignored("bob"));
    EXPECT_TRUE(Ignored("\"carl"));
    EXPECT_TRUE(Ignored("dora  "));
    EXPECT_FALSE(Ignored("carl"));

    Enter("/unignore \"bob\"");
    EXPECT_FALSE(Ignored("bob"));
    EXPECT_EQ(Commands(), NewCommands());
}

TEST_F(InputLineTest, TypedSlapAsksForTheTextOnceAndKeepsTheLineWhileSlapsAreOff)
{
    ASSERT_TRUE(LogIn("me"));
    {
        DialogScript script;
        // Three answers for three slaps: only the first yields a command, with the target in its
        // own colour tag and the typed text escaped.
        InputStep& ask = script.ExpectInput().Type("a \"big\" 100% trout").PressOk();
        script.ExpectInput().PressCancel();
        script.ExpectInput().PressOk();
        Enter("/slap \"bob\"");
        Enter("/slap bob");
        Enter("/slap bob");
        script.Verify();
        EXPECT_EQ("Slap...", ask.Shown().title);
        EXPECT_EQ("Please enter slap text", ask.Shown().text);
        EXPECT_EQ(INPUT_TEXT, ask.Shown().type);
        EXPECT_EQ("", input->GetValue());
    }
    EXPECT_EQ(Commands({"/send \"<0xFF0000FF>slaps <0xFF2153E8>bob<0xFF0000FF> with a %22big%22 100%25 trout\""}),
              NewCommands());

    ClickMenu(ID_DISABLE_SLAPS);
    // A script with no steps fails on any dialog, so no slap text is asked for while slaps are
    // off.
    DialogScript none;
    Enter("/slap bob");
    EXPECT_EQ("/slap bob", input->GetValue());
    EXPECT_EQ(Commands(), NewCommands());
}

TEST_F(InputLineTest, EnterSendsNothingWhileFrozenOrNotConnected)
{
    // Not connected: the line is cleared, yet the ignore is not recorded.
    DialogScript none;
    Enter("/ignore bob");
    EXPECT_EQ("", input->GetValue());
    EXPECT_FALSE(Ignored("bob"));

    ASSERT_TRUE(LogIn("me"));
    ClickMenu(ID_FREEZE_CHAT);
    // Frozen, the typed text stays in the line.
    Enter("hello");
    EXPECT_EQ("hello", input->GetValue());
    EXPECT_EQ(Commands(), NewCommands());
}
