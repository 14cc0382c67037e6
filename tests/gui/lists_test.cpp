// The channel choice, the two user lists and the ignore list kept in "vexo.ini".
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "frame_fixture.h"
#include "mainwindow/ids.h"
#include "session_fixture.h"
#include "support/test_support.h"
#include "text/account_key.h"

namespace
{
wxString Items(const wxItemContainerImmutable* control)
{
    return wxJoin(control->GetStrings(), ',');
}

wxString IgnoreKey(const wxString& name)
{
    return "ignored/" + Key(name);
}

class ListsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        OpenFrame();
        channels = MainFrameProbe::ChannelChoice(*frame);
        users = MainFrameProbe::UserList(*frame);
        ignored = MainFrameProbe::IgnoredList(*frame);
        whisper = MainFrameProbe::WhisperBox(*frame);
    }

    wxChoice* channels = nullptr;
    wxListBox* users = nullptr;
    wxListBox* ignored = nullptr;
    wxCheckBox* whisper = nullptr;
};
} // namespace

TEST_F(ListsTest, SelvaneIsSelectedOnlyWhenAddedInExactCaseAndTheFirstMatchWins)
{
    frame->AddUserToLists("bob");
    users->SetSelection(0);
    whisper->SetValue(true);

    frame->AddChannel("Lobby");
    frame->AddChannel("selvane");
    EXPECT_EQ(wxNOT_FOUND, channels->GetSelection());
    frame->AddChannel("Selvane");
    EXPECT_EQ("Lobby,selvane,Selvane", Items(channels));
    EXPECT_EQ(1, channels->GetSelection());
    // Selecting here sends no event, so the user's own channel pick does not run.
    EXPECT_TRUE(whisper->GetValue());
    EXPECT_TRUE(users->IsSelected(0));

    frame->SelectChannel("LOBBY");
    EXPECT_EQ(0, channels->GetSelection());
    frame->SelectChannel("nowhere");
    EXPECT_EQ(0, channels->GetSelection());

    frame->RemoveChannel("SELVANE");
    frame->RemoveChannel("nowhere");
    EXPECT_EQ("Lobby,Selvane", Items(channels));
}

TEST_F(ListsTest, ClearingEmptiesTheUserListsAndResettingTheChannelsToo)
{
    frame->AddChannel("Lobby");
    frame->AddUserToLists("bob");
    ignored->Append("carl");
    users->SetSelection(0);
    whisper->SetValue(true);

    frame->ClearUserLists();
    EXPECT_EQ("Lobby", Items(channels));
    EXPECT_EQ("", Items(users));
    EXPECT_EQ("", Items(ignored));
    EXPECT_FALSE(whisper->GetValue());

    frame->AddUserToLists("bob");
    whisper->SetValue(true);
    frame->ResetLists();
    EXPECT_EQ(0u, channels->GetCount());
    EXPECT_EQ(0u, users->GetCount());
    EXPECT_FALSE(whisper->GetValue());
}

TEST_F(ListsTest, RemovingAUserIgnoresCaseAndUnticksWhisperOnceNobodyIsSelected)
{
    for (const char* name : {"zed", "bob", "adam"})
        frame->AddUserToLists(name);
    EXPECT_EQ("adam,bob,zed", Items(users));
    ignored->Append("Bob");
    users->SetSelection(users->FindString("zed"));
    whisper->SetValue(true);

    frame->RemoveUserFromLists("BOB");
    EXPECT_EQ("adam,zed", Items(users));
    EXPECT_EQ("", Items(ignored));
    EXPECT_TRUE(whisper->GetValue());

    frame->RemoveUserFromLists("ZED");
    EXPECT_EQ("adam", Items(users));
    EXPECT_FALSE(whisper->GetValue());

    whisper->SetValue(true);
    frame->RemoveUserFromLists("nobody");
    EXPECT_EQ("adam", Items(users));
    EXPECT_FALSE(whisper->GetValue());
}

TEST_F(ListsTest, OneLeadingCaretNamesTheSameIgnoredUser)
{
    frame->AddUserToLists("^bob");
    frame->IgnoreUser("^bob");

    SettingsStore* config = MainFrameProbe::Config(*frame);
    EXPECT_TRUE(config->HasEntry(IgnoreKey("bob")));
    EXPECT_FALSE(config->HasEntry(IgnoreKey("^bob")));
    EXPECT_TRUE(frame->IsIgnored("bob"));
    EXPECT_TRUE(frame->IsIgnored("^bob"));
    EXPECT_FALSE(frame->IsIgnored("^^bob"));
    EXPECT_FALSE(frame->IsIgnored("BOB"));
    EXPECT_EQ("", Items(users));
    EXPECT_EQ("^bob", Items(ignored));

    // An ignored user who enters later is filed in the hidden list, caret or not.
    frame->AddUserToLists("bob");
    frame->AddUserToLists("carl");
    EXPECT_EQ(2u, ignored->GetCount());
    EXPECT_NE(wxNOT_FOUND, ignored->FindString("bob", true));
    EXPECT_EQ("carl", Items(users));
}

TEST_F(ListsTest, PresenceIsLookedUpUnderTheSpellingGiven)
{
    {
        SCOPED_TRACE("ignoring bob while ^bob is shown");
        frame->AddUserToLists("^bob");
        frame->IgnoreUser("bob");
        EXPECT_TRUE(frame->IsIgnored("^bob"));
        EXPECT_EQ("^bob", Items(users));
        EXPECT_EQ("", Items(ignored));
    }
    {
        SCOPED_TRACE("ignoring CARL while carl is shown");
        frame->ResetLists();
        frame->AddUserToLists("carl");
        frame->IgnoreUser("CARL");
        EXPECT_EQ("", Items(users));
        EXPECT_EQ("CARL", Items(ignored));
        EXPECT_TRUE(frame->IsIgnored("CARL"));
        EXPECT_FALSE(frame->IsIgnored("carl"));
    }
    {
        SCOPED_TRACE("unignoring dan while ^dan is hidden");
        frame->ResetLists();
        frame->IgnoreUser("dan");
        frame->AddUserToLists("^dan");
        EXPECT_EQ("^dan", Items(ignored));
        frame->UnignoreUser("dan");
        EXPECT_FALSE(frame->IsIgnored("^dan"));
        EXPECT_EQ("^dan", Items(ignored));
        EXPECT_EQ("", Items(users));
    }
}

TEST_F(ListsTest, IgnoringTwiceOrUnignoringAStrangerChangesNothing)
{
    frame->IgnoreUser("bob");
    users->Append("bob");
    frame->IgnoreUser("bob");
    EXPECT_EQ("bob", Items(users));
    EXPECT_EQ("", Items(ignored));

    ignored->Append("carl");
    frame->UnignoreUser("carl");
    EXPECT_EQ("carl", Items(ignored));
    EXPECT_EQ("bob", Items(users));

    // The entry belongs to bob in exactly this case.
    frame->UnignoreUser("BOB");
    EXPECT_TRUE(frame->IsIgnored("bob"));
}

TEST_F(ListsTest, UnignoringMovesThePresentUserBackIntoTheVisibleList)
{
    frame->IgnoreUser("bob");
    frame->AddUserToLists("bob");
    frame->AddUserToLists("carl");
    users->SetSelection(0);
    whisper->SetValue(true);
    frame->UnignoreUser("bob");
    EXPECT_FALSE(frame->IsIgnored("bob"));
    EXPECT_EQ("bob,carl", Items(users));
    EXPECT_EQ("", Items(ignored));
    // carl stays selected, so the move leaves Whisper ticked.
    EXPECT_TRUE(users->IsSelected(users->FindString("carl")));
    EXPECT_TRUE(whisper->GetValue());
}

TEST_F(ListsTest, IgnoreListSurvivesARestartAndItsGroupGoesWithTheLastEntry)
{
    // Keys with Base64 padding hold "=", which the settings file must escape.
    frame->IgnoreUser("a");
    frame->IgnoreUser("ab");
    frame->IgnoreUser(L"J\u00f6rg");
    CloseFrame();
    EXPECT_NE(std::string::npos, ReadFile("vexo.ini").find("[ignored]"));

    OpenFrame();
    EXPECT_TRUE(frame->IsIgnored("a"));
    EXPECT_TRUE(frame->IsIgnored("ab"));
    EXPECT_TRUE(frame->IsIgnored(L"J\u00f6rg"));
    EXPECT_FALSE(frame->IsIgnored("abc"));
    frame->UnignoreUser("a");
    frame->UnignoreUser("ab");
    frame->UnignoreUser(L"J\u00f6rg");
    CloseFrame();
    const std::string ini = ReadFile("vexo.ini");
    EXPECT_EQ(std::string::npos, ini.find("ignored")) << ini;
}

TEST_F(ListsTest, AnEmptyNameIsNeverIgnored)
{
    // "/ignore " with nothing after it, or a lone caret, names nobody: the entry key
    // would be the bare group, which cannot hold an entry.
    wxTextCtrl* chat = MainFrameProbe::ChatView(*frame);
    for (const char* name : {"", "^"})
    {
        SCOPED_TRACE(name);
        frame->IgnoreUser(name);
        EXPECT_FALSE(frame->IsIgnored(name));
        EXPECT_TRUE(chat->IsEmpty()) << chat->GetValue();
    }
    CloseFrame();
    const std::string ini = ReadFile("vexo.ini");
    // Only the save at the close writes the layout: an empty group would be beside it.
    ASSERT_NE(std::string::npos, ini.find("[layout]\n")) << ini;
    EXPECT_EQ(std::string::npos, ini.find("ignored")) << ini;
}

TEST_F(SessionTest, ChoosingAChannelWhileConnectedJoinsItByItsQuotedName)
{
    OpenFrame();
    ASSERT_TRUE(LogIn("me"));
    wxChoice* channels = MainFrameProbe::ChannelChoice(*frame);
    const struct
    {
        const char* channel;
        const char* sent;
    } cases[] = {
        {"Lobby", "/join \"Lobby\""},
        // Names go out as they are: a double quote inside is not escaped.
        {"Say \"hi\"", "/join \"Say \"hi\"\""},
    };
    for (const auto& c : cases)
    {
        frame->AddChannel(c.channel);
        channels->SetStringSelection(c.channel);
        SendCommandEvent(channels, wxEVT_CHOICE, ID_CHANNEL_CHOICE);
        EXPECT_EQ(std::vector<std::string>{c.sent}, NewCommands()) << c.channel;
    }
}
