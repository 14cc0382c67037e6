// The User menu: whois requests, slaps and the ignore list, with their dialogs.
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "dialog_script.h"
#include "dialogs/InputDialog.h"
#include "mainwindow/ids.h"
#include "session_fixture.h"
#include "support/test_support.h"

namespace
{
using Commands = std::vector<std::string>;

// Builds the expected send command with its colour tags. Callers pass the text already escaped.
std::string Slap(const std::string& victim, const std::string& text)
{
    return "/send \"<0xFF0000FF>slaps <0xFF2153E8>" + victim + "<0xFF0000FF> with " + text + "\"";
}

// Logs in nowhere by itself. It only opens the frame and keeps the user list and the ignored list
// for the tests.
class UserMenuTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        OpenFrame();
        users = MainFrameProbe::UserList(*frame);
        ignored = MainFrameProbe::IgnoredList(*frame);
    }

    void AddUsers(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            frame->AddUserToLists(name);
    }

    wxListBox* users = nullptr;
    wxListBox* ignored = nullptr;
};
} // namespace

// The two SetSelection calls leave both users selected. The whois requests follow list order, anna
// before carl, even though carl was selected first. No dialog may appear.
TEST_F(UserMenuTest, UserinformationAsksForEverySelectedUserInListOrder)
{
    ASSERT_TRUE(LogIn("me"));
    AddUsers({"anna", "bob", "carl"});
    users->SetSelection(2);
    users->SetSelection(0);
    DialogScript none;
    ClickMenu(ID_USER_INFORMATION);
    EXPECT_EQ(Commands({"/whois \"anna\"", "/whois \"carl\""}), NewCommands());

    // A double-click selects its user first; the whois covers the whole selection.
    SendCommandEvent(users, wxEVT_LISTBOX_DCLICK, ID_USER_LIST);
    // The selection is unchanged, so the same two requests are sent again.
    EXPECT_EQ(Commands({"/whois \"anna\"", "/whois \"carl\""}), NewCommands());
}

// The dialog offers the recent names sorted case-sensitively, upper case first, while the frame's
// own array keeps its order. A typed name goes out verbatim inside quotes, and a cancel sends
// nothing.
TEST_F(UserMenuTest, UserinformationWithoutSelectionOffersTheSortedRecentNames)
{
    ASSERT_TRUE(LogIn("me"));
    wxArrayString& recent = MainFrameProbe::RecentNames(*frame);
    recent = Strings({"bob", "Zed", "al"});
    DialogScript script;
    InputStep& ask = script.ExpectInput().Type("zoe \"x\"").PressOk();
    script.ExpectInput().Select("bob").PressCancel();
    ClickMenu(ID_USER_INFORMATION);
    ClickMenu(ID_USER_INFORMATION);
    script.Verify();
    EXPECT_EQ("Userinformation...", ask.Shown().title);
    EXPECT_EQ("Please select an username", ask.Shown().text);
    EXPECT_EQ(INPUT_LIST_AND_TEXT, ask.Shown().type);
    EXPECT_EQ(Strings({"Zed", "al", "bob"}), ask.Shown().items);
    EXPECT_EQ(Strings({"bob", "Zed", "al"}), recent);
    EXPECT_EQ(Commands({"/whois \"zoe \"x\"\""}), NewCommands());
}

// While not connected, the item shows no dialog, with or without a selection, and only moves the
// focus to the input line.
TEST_F(UserMenuTest, UserinformationWhileNotConnectedOnlyMovesTheFocus)
{
    AddUsers({"anna"});
    // Were it connected, the click with nobody selected would ask for a name.
    DialogScript none;
    for (bool selected : {false, true})
    {
        SCOPED_TRACE(selected ? "a user selected" : "nobody selected");
        if (selected)
            users->SetSelection(0);
        users->SetFocus();
        // The focus starts on the user list, so that its move to the input line can be seen.
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == users; }));
        ClickMenu(ID_USER_INFORMATION);
        EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == MainFrameProbe::InputLine(*frame); }));
    }
}

// Before login the list is empty; after login, Disable Slaps is ticked. Neither click may show a
// dialog or send anything.
TEST_F(UserMenuTest, SlapIsRefusedWithAnEmptyListOrWhileSlapsAreOff)
{
    DialogScript none;
    ClickMenu(ID_SLAP);
    // The accepted login puts the own name into the list.
    ASSERT_TRUE(LogIn("me"));
    ClickMenu(ID_DISABLE_SLAPS);
    ClickMenu(ID_SLAP);
    EXPECT_EQ(Commands(), NewCommands());
}

// "%" becomes "%25" and '"' becomes "%22". The typed "%22" therefore turns into "%2522", since its
// percent sign is escaped too. One text is asked once and sent to each selected user, in list
// order.
TEST_F(UserMenuTest, SlapSendsOneEscapedTextToEachSelectedVictim)
{
    ASSERT_TRUE(LogIn("me"));
    AddUsers({"anna", "bob", "carl"});
    users->SetSelection(2);
    users->SetSelection(0);
    DialogScript script;
    InputStep& ask = script.ExpectInput().Type("a 50% \"big\" %22 trout").PressOk();
    ClickMenu(ID_SLAP);
    script.Verify();
    EXPECT_EQ("Please enter slap text", ask.Shown().text);
    EXPECT_EQ(INPUT_TEXT, ask.Shown().type);
    const std::string text = "a 50%25 %22big%22 %2522 trout";
    EXPECT_EQ(Commands({Slap("anna", text), Slap("carl", text)}), NewCommands());
}

// The pick dialog lists every user sorted, the own name included. The first click sends one slap
// to bob. The second click picks anna but cancels the text, and the third cancels the pick itself,
// so only one command results.
TEST_F(UserMenuTest, SlapWithoutSelectionPicksTheVictimFromTheUserList)
{
    ASSERT_TRUE(LogIn("me"));
    AddUsers({"carl", "anna", "bob"});
    DialogScript script;
    InputStep& pick = script.ExpectInput().Select("bob").PressOk();
    script.ExpectInput().Type("trout").PressOk();
    script.ExpectInput().Select("anna").PressOk();
    script.ExpectInput().PressCancel();
    script.ExpectInput().PressCancel();
    ClickMenu(ID_SLAP);
    ClickMenu(ID_SLAP);
    ClickMenu(ID_SLAP);
    script.Verify();
    EXPECT_EQ("Slap...", pick.Shown().title);
    EXPECT_EQ(INPUT_LIST, pick.Shown().type);
    EXPECT_EQ(Strings({"anna", "bob", "carl", "me"}), pick.Shown().items);
    EXPECT_EQ(Commands({Slap("bob", "trout")}), NewCommands());
}

// Needs no login. Selected users move from the user list to the ignored list without a dialog;
// with nothing left selected, the dialog offers the recent names, sorted.
TEST_F(UserMenuTest, IgnoreTakesEverySelectedUserOrAskedName)
{
    AddUsers({"anna", "bob", "carl"});
    users->SetSelection(2);
    users->SetSelection(0);
    {
        DialogScript none;
        ClickMenu(ID_IGNORE);
    }
    EXPECT_TRUE(Ignored("anna"));
    EXPECT_TRUE(Ignored("carl"));
    EXPECT_EQ(Strings({"bob"}), users->GetStrings());
    EXPECT_EQ(Strings({"anna", "carl"}), ignored->GetStrings());

    MainFrameProbe::RecentNames(*frame) = Strings({"zoe", "Al"});
    DialogScript script;
    InputStep& ask = script.ExpectInput().Select("zoe").PressOk();
    ClickMenu(ID_IGNORE);
    script.Verify();
    EXPECT_EQ("Ignore", ask.Shown().title);
    EXPECT_EQ(Strings({"Al", "zoe"}), ask.Shown().items);
    EXPECT_TRUE(Ignored("zoe"));
}

// With nothing ignored, no dialog appears. Otherwise every ignored name is listed, and those
// present in either list, matched ignoring case, are preselected. OK unignores the selection, here
// everyone except zoe.
TEST_F(UserMenuTest, IgnorelistPreselectsThePresentIgnoredUsersAndUnignoresTheSelection)
{
    {
        DialogScript none;
        ClickMenu(ID_IGNORE_LIST);
    }
    for (const char* name : {"zoe", "bob", "Al", "dan"})
        frame->IgnoreUser(name);
    AddUsers({"anna", "bob", "Al"});
    // Presence is judged ignoring case, as the lists find names.
    ignored->Append("DAN");

    {
        DialogScript script;
        InputStep& cancelled = script.ExpectInput().PressCancel();
        ClickMenu(ID_IGNORE_LIST);
        script.Verify();
        EXPECT_EQ("Ignorelist...", cancelled.Shown().title);
        EXPECT_EQ(INPUT_MULTI_LIST, cancelled.Shown().type);
        // As the configuration yields them: by account key, ignoring case.
        EXPECT_EQ(Strings({"zoe", "Al", "bob", "dan"}), cancelled.Shown().items);
        EXPECT_EQ(Strings({"Al", "bob", "dan"}), cancelled.Shown().selected);
        EXPECT_TRUE(Ignored("bob"));
    }

    DialogScript script;
    script.ExpectInput().PressOk();
    ClickMenu(ID_IGNORE_LIST);
    script.Verify();
    EXPECT_TRUE(Ignored("zoe"));
    EXPECT_FALSE(Ignored("bob"));
    EXPECT_FALSE(Ignored("Al"));
    EXPECT_FALSE(Ignored("dan"));
    // Reading the ignore entries must leave the configuration back at its root path.
    EXPECT_EQ("", Config().GetPath());
}
