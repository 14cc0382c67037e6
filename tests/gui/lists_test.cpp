// The channel choice, the two user lists and the ignore list kept in "vexo.ini".
#include <functional>

#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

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

// A user's mouse on a list, delivered by the display: GTK then puts the list's keyboard
// cursor on the clicked row, which the toolkit's SetSelection never does, and the cursor
// decides what GTK selects when rows go.
class Mouse
{
public:
    // The key held down during a click.
    enum Held
    {
        Nothing, // the row alone selected
        Control, // the row added or taken off
        Shift    // the rows from the keyboard cursor's to this one selected
    };

    void Click(wxListBox& list, const wxString& item, Held held = Nothing)
    {
        const int index = list.FindString(item, true);
        ASSERT_NE(wxNOT_FOUND, index) << item;
        const bool selectedAfter = held != Control || !list.IsSelected(index);
        ASSERT_NO_FATAL_FAILURE(MoveTo(list, index));
        const int key = held == Control ? WXK_CONTROL : held == Shift ? WXK_SHIFT : 0;
        if (key)
            m_simulator.KeyDown(key);
        // A finger holds the button a while: the main loop turns before the release.
        m_simulator.MouseDown();
        PumpEvents(kHoldMs);
        m_simulator.MouseUp();
        if (key)
            m_simulator.KeyUp(key);
        m_lastTime = wxGetLocalTimeMillis();
        ASSERT_TRUE(WaitFor([&] { return list.IsSelected(index) == selectedAfter; }))
            << "the click on " << item << " at " << m_lastPoint.x << "," << m_lastPoint.y
            << " did not arrive";
    }

    // Two clicks in quick succession, which the display's double-click time joins.
    void DoubleClick(wxListBox& list, const wxString& item)
    {
        const int index = list.FindString(item, true);
        ASSERT_NE(wxNOT_FOUND, index) << item;
        ASSERT_NO_FATAL_FAILURE(MoveTo(list, index));
        m_simulator.MouseDblClick();
        // A third click soon after would count as a second.
        m_lastTime = wxGetLocalTimeMillis();
        ASSERT_TRUE(WaitFor([&] { return list.IsSelected(index); }));
    }

private:
    void MoveTo(wxListBox& list, int index)
    {
        // Rows get their places on screen in the main loop's idle work.
        ASSERT_TRUE(WaitForQueuedWork());
        const wxPoint point = RowOnScreen(list, index);
        // A second click at the same place soon after the first would be a double-click.
        const long sinceLast = static_cast<long>((wxGetLocalTimeMillis() - m_lastTime).GetValue());
        if (point == m_lastPoint && sinceLast < DoubleClickMs() + 100)
            PumpEvents(DoubleClickMs() + 100 - static_cast<int>(sinceLast));
        m_simulator.MouseMove(point);
        m_lastPoint = point;
    }

    static constexpr int kHoldMs = 100;

    static int DoubleClickMs()
    {
        int ms = 0;
        g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &ms, nullptr);
        return ms;
    }

    static wxPoint RowOnScreen(wxListBox& list, int index)
    {
        GtkTreeView* view = GTK_TREE_VIEW(list.m_treeview);
        GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
        GdkRectangle row;
        gtk_tree_view_get_cell_area(view, path, nullptr, &row);
        gtk_tree_path_free(path);
        int x = 0;
        int y = 0;
        gtk_tree_view_convert_bin_window_to_widget_coords(view, 10, row.y + row.height / 2, &x, &y);
        GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
        gtk_widget_translate_coordinates(GTK_WIDGET(view), top, x, y, &x, &y);
        int originX = 0;
        int originY = 0;
        gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
        return wxPoint(originX + x, originY + y);
    }

    wxUIActionSimulator m_simulator;
    wxPoint m_lastPoint = wxDefaultPosition;
    wxLongLong m_lastTime = 0;
};

wxString SelectedItems(const wxListBox* list)
{
    wxArrayString selected;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->IsSelected(static_cast<int>(i)))
            selected.Add(list->GetString(i));
    return wxJoin(selected, ',');
}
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

    // Removing a channel keeps the user's pick, unless the pick is the one removed.
    channels->SetSelection(2);
    frame->RemoveChannel("SELVANE");
    frame->RemoveChannel("nowhere");
    EXPECT_EQ("Lobby,Selvane", Items(channels));
    EXPECT_EQ("Selvane", channels->GetStringSelection().utf8_string());
    frame->AddChannel("Arena");
    EXPECT_EQ("Selvane", channels->GetStringSelection().utf8_string());
    frame->RemoveChannel("Selvane");
    EXPECT_EQ(wxNOT_FOUND, channels->GetSelection());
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

// Whatever the program does to the user list, exactly the users the user clicked stay
// selected, so a whisper or a user command reaches only them.
TEST_F(SessionTest, TheProgramsChangesToTheUserListLeaveTheUsersSelectionAsItWas)
{
    OpenFrame();
    ASSERT_TRUE(LogIn("me"));
    frame->Raise();
    wxListBox* users = MainFrameProbe::UserList(*frame);
    wxCheckBox* whisper = MainFrameProbe::WhisperBox(*frame);
    wxTextCtrl* input = MainFrameProbe::InputLine(*frame);
    const std::string toChannel = "/send \"<0xFFBB9F8C>for them only\"";
    const auto to = [](const std::string& name) { return "/msg \"" + name + "\" \"for them only\""; };
    struct Click
    {
        const char* user;
        Mouse::Held held;
    };
    const struct
    {
        const char* what;
        std::vector<Click> clicks;
        std::function<void()> change;
        const char* selectedAfter;
        std::vector<std::string> sent;
    } rows[] = {
        {"a click, then she leaves",
         {{"carol", Mouse::Nothing}},
         [&] { lobby.SendLine("/&user carol"); },
         "",
         {toChannel}},
        {"two selected, then the last row of them leaves",
         {{"carol", Mouse::Nothing}, {"erin", Mouse::Control}},
         [&] { lobby.SendLine("/&user erin #Elsewhere"); },
         "carol",
         {to("carol")}},
        {"two selected, then User > Ignore",
         {{"carol", Mouse::Nothing}, {"erin", Mouse::Control}},
         [&] { ClickMenu(ID_IGNORE); },
         "",
         {toChannel}},
        {"a click and a control-click off, then she leaves",
         {{"carol", Mouse::Nothing}, {"carol", Mouse::Control}},
         [&] { lobby.SendLine("/&user carol"); },
         "",
         {toChannel}},
        {"a user above the selected one leaves",
         {{"dave", Mouse::Nothing}},
         [&] { lobby.SendLine("/&user bob"); },
         "dave",
         {to("dave")}},
        {"a user joins above the selected one",
         {{"carol", Mouse::Nothing}},
         [&] { lobby.SendLine("/$user aaron"); },
         "carol",
         {to("carol")}},
        {"the own name, selected, renamed by the admin line and announced anew",
         {{"me", Mouse::Nothing}},
         [&] { lobby.SendLines({"/admin User me's is now known as mo", "/&user me", "/$user mo"}); },
         "",
         {toChannel}},
    };
    Mouse mouse;
    int row = 0;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.what);
        frame->ClearUserLists();
        for (const char* name : {"bob", "carol", "dave", "erin", "me"})
            frame->AddUserToLists(name);
        for (const Click& click : r.clicks)
            ASSERT_NO_FATAL_FAILURE(mouse.Click(*users, click.user, click.held));
        whisper->SetValue(true);
        SendCommandEvent(whisper, wxEVT_CHECKBOX, ID_WHISPER_BOX);

        r.change();
        // The lobby's lines come in order: the row's change is handled once this is shown.
        const std::string done = "row " + std::to_string(++row) + " done";
        lobby.SendLine("/send \"lobby\" \"" + done + "\"");
        ASSERT_TRUE(WaitFor([&] { return Chat().Contains(done); }));

        EXPECT_EQ(std::string(r.selectedAfter), SelectedItems(users).utf8_string());
        EXPECT_EQ(*r.selectedAfter != 0, whisper->GetValue());
        NewCommands();
        input->ChangeValue("for them only");
        SendCommandEvent(input, wxEVT_TEXT_ENTER, ID_INPUT_LINE);
        EXPECT_EQ(r.sent, NewCommands());
        for (const char* name : {"carol", "erin"})
            frame->UnignoreUser(name);
    }
}

// GTK's list takes the keyboard focus at the end of a click, after it has reported the
// selection: what the user types next must still reach the input line, not the list's
// type-ahead, where Return would ask for the profile of the row under the cursor.
TEST_F(SessionTest, AfterAClickOnAUserWhatIsTypedGoesToTheInputLine)
{
    OpenFrame();
    ASSERT_TRUE(LogIn("me"));
    frame->Raise();
    wxListBox* users = MainFrameProbe::UserList(*frame);
    wxTextCtrl* input = MainFrameProbe::InputLine(*frame);
    const std::string typed = "hello after click";
    const std::string toChannel = "/send \"<0xFFBB9F8C>" + typed + "\"";
    const struct
    {
        const char* what;
        std::function<void(Mouse& mouse)> clicks;
        const char* selectedAfter;
        std::vector<std::string> sent;
    } rows[] = {
        {"a click", [&](Mouse& mouse) { mouse.Click(*users, "carol"); }, "carol", {toChannel}},
        {"a click, then a control-click",
         [&](Mouse& mouse) {
             mouse.Click(*users, "bob");
             mouse.Click(*users, "dave", Mouse::Control);
         },
         "bob,dave", {toChannel}},
        {"a click, then a shift-click",
         [&](Mouse& mouse) {
             mouse.Click(*users, "bob");
             mouse.Click(*users, "dave", Mouse::Shift);
         },
         "bob,carol,dave", {toChannel}},
        {"a double-click, which asks for the profile",
         [&](Mouse& mouse) { mouse.DoubleClick(*users, "carol"); },
         "carol", {"/whois \"carol\"", toChannel}},
    };
    Mouse mouse;
    wxUIActionSimulator keyboard;
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.what);
        frame->ClearUserLists();
        for (const char* name : {"bob", "carol", "dave", "erin", "me"})
            frame->AddUserToLists(name);
        NewCommands();
        ASSERT_NO_FATAL_FAILURE(r.clicks(mouse));
        EXPECT_EQ(std::string(r.selectedAfter), SelectedItems(users).utf8_string());
        // The whole click is over, the list's share of it too.
        ASSERT_TRUE(WaitForQueuedWork());

        keyboard.Text(typed.c_str());
        EXPECT_TRUE(WaitFor([&] { return input->GetValue() == typed; }))
            << "the input line holds \"" << input->GetValue() << "\"";
        keyboard.Char(WXK_RETURN);
        EXPECT_TRUE(WaitFor([&] { return input->IsEmpty(); }));
        ASSERT_TRUE(WaitForQueuedWork());
        EXPECT_EQ(r.sent, NewCommands());
    }
}
