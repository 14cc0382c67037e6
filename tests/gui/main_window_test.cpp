// Start-up, layout persistence, settings file, menus and the window's own handlers.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "dialog_script.h"
#include "frame_fixture.h"
#include "mainwindow/ids.h"

namespace
{
// Plain substring search on std::string, used on the saved settings text. An empty part always
// counts as found, since find("") returns 0.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

// Removing the settings file makes this a first start, so exactly one file dialog is expected and
// cancelled. The window must still come up with every default: 720x480 and not maximized, the
// system GUI font, five menus, both switches off, the ignored list hidden and the user list in its
// fixed colours.
TEST_F(FrameTest, FirstStartCreatesEmptySettingsAndDefaultWindow)
{
    wxRemoveFile("vexo.ini");
    DialogScript script;
    script.ExpectFile().Cancel(); // the language selection of a first start
    MainFrame& f = OpenFrame();
    script.Verify();
    EXPECT_TRUE(wxFileExists("vexo.ini"));
    // Created but empty: the cancelled choice leaves nothing to store, yet the file now exists.
    EXPECT_EQ("", ReadFile("vexo.ini"));
    EXPECT_EQ(wxSize(720, 480), f.GetSize());
    EXPECT_FALSE(f.IsMaximized());
    EXPECT_EQ("Not connected", f.GetStatusBar()->GetStatusText());
    EXPECT_EQ(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetNativeFontInfoDesc(),
              MainFrameProbe::FontData(f).GetChosenFont().GetNativeFontInfoDesc());
    EXPECT_EQ(5u, MainFrameProbe::MenuBar(f)->GetMenuCount());
    EXPECT_FALSE(MainFrameProbe::MenuBar(f)->IsChecked(ID_SOUND_ON_BEEP));
    EXPECT_FALSE(MainFrameProbe::MenuBar(f)->IsChecked(ID_DISABLE_SLAPS));
    EXPECT_FALSE(MainFrameProbe::IgnoredList(f)->IsShown());
    EXPECT_EQ(wxColour(31, 48, 56), MainFrameProbe::UserList(f)->GetBackgroundColour());
    EXPECT_EQ(wxColour(140, 158, 180), MainFrameProbe::UserList(f)->GetForegroundColour());
}

// Each row stores a geometry and states what the window must show. A position off the display,
// whether negative or past W,H, moves to 0,0. A size that would reach past the right or bottom
// edge is not kept. For example, x=W-100 with width 300 ends 200 pixels beyond the edge, while
// x=W-300 with width 300 ends exactly at it and is kept.
TEST_F(FrameTest, StoredGeometryIsCorrectedByTheDisplayRules)
{
    const wxSize display = wxGetDisplaySize();
    const int W = display.GetWidth();
    const int H = display.GetHeight();
    struct Case
    {
        // long long, so that a row can hold values beyond 32 bits, as the last one does.
        long long x, y, width, height;
        int expectX, expectY, expectWidth, expectHeight; // a size of -1: left to the toolkit
    };
    // In the last row, -(1<<32)+300 and (1<<32)+200 truncated to 32 bits would read as 300 and
    // 200, a valid size. The expected 720x480 shows that the window took neither.
    const Case cases[] = {
        {10, 20, 300, 200, 10, 20, 300, 200},
        {-5, -7, 300, 200, 0, 0, 300, 200},
        {W + 1, H + 1, 300, 200, 0, 0, 300, 200},
        {W - 100, 20, 300, 200, W - 100, 20, -1, 200},
        {10, H - 100, 300, 200, 10, H - 100, 300, -1},
        {W - 300, H - 200, 300, 200, W - 300, H - 200, 300, 200},
        // Beyond 32 bits a size is no whole number: the default, not what it wraps to.
        {10, 20, -(1LL << 32) + 300, (1LL << 32) + 200, 10, 20, 720, 480},
    };
    for (const Case& c : cases)
    {
        // W and H come from this machine's display, so the traced numbers differ from machine to
        // machine.
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        // The settings are written anew for each row, after the previous row's close has saved its
        // own layout.
        WriteSettings("[layout]\nx=" + std::to_string(c.x) + "\ny=" + std::to_string(c.y) +
                      "\nwidth=" + std::to_string(c.width) + "\nheight=" + std::to_string(c.height) +
                      "\n");
        MainFrame& f = OpenFrame();
        const wxRect rect = f.GetRect();
        EXPECT_EQ(c.expectX, rect.x);
        EXPECT_EQ(c.expectY, rect.y);
        // With -1 the test checks only that the stored size did not survive; the value that
        // replaces it is the toolkit's choice.
        if (c.expectWidth >= 0)
            EXPECT_EQ(c.expectWidth, rect.width);
        else
            EXPECT_NE(c.width, rect.width);
        if (c.expectHeight >= 0)
            EXPECT_EQ(c.expectHeight, rect.height);
        else
            EXPECT_NE(c.height, rect.height);
        CloseFrame();
    }
}

// Every row must end with the system face. A stored size counts only as a positive number, and a
// stored face only if this machine has it. With a system size of 9, the first row expects 13 and
// all the others expect 9.
TEST_F(FrameTest, StoredFontIsAppliedUnlessItWouldLeaveNoUsableFont)
{
    const wxFont system = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const std::string face = system.GetFaceName().ToStdString();
    const int size = system.GetPointSize();
    const struct
    {
        std::string settings;
        int expectSize;
    } cases[] = {
        {"fontface=" + face + "\nfontsize=" + std::to_string(size + 4), size + 4},
        // A face this machine lacks would leave the toolkit no font at all.
        {"fontface=NoSuchFaceOnThisMachine", size},
        {"fontface=", size},
        // Size 0 draws nothing; a size that is no number must not become 0.
        {"fontsize=0", size},
        {"fontsize=12pt", size},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        WriteSettings("[layout]\n" + c.settings + "\n");
        MainFrame& f = OpenFrame();
        const wxFont chosen = MainFrameProbe::FontData(f).GetChosenFont();
        // An assertion, because the face and size checks below mean nothing on an invalid font.
        ASSERT_TRUE(chosen.IsOk());
        EXPECT_EQ(system.GetFaceName(), chosen.GetFaceName());
        EXPECT_EQ(c.expectSize, chosen.GetPointSize());
        // The chosen font must be on the chat view itself, not only in the font dialog's data.
        EXPECT_EQ(chosen, MainFrameProbe::ChatView(f)->GetFont());
        CloseFrame();
    }
}

TEST_F(FrameTest, ClosingWritesTheLayoutKeysOrOnlyMaximized)
{
    // The window is moved away from the stored geometry before it closes, so every
    // expected line is one the close must write or, maximized, must leave alone.
    const struct
    {
        const char* name;
        bool maximize;
        std::string layout;
    } rows[] = {
        {"normal", false, "[layout]\nx=40\ny=50\nwidth=500\nheight=400\nmaximized=0\n"},
        {"maximized", true, "[layout]\nx=10\ny=20\nwidth=300\nheight=200\nmaximized=1\n"},
    };
    // A normal close writes the moved 40,50,500,400 with maximized=0. A maximized close writes
    // only maximized=1 and leaves the stored 10,20,300,200 untouched.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        WriteSettings("[layout]\nx=10\ny=20\nwidth=300\nheight=200\n");
        MainFrame& f = OpenFrame();
        const wxRect moved(40, 50, 500, 400);
        f.SetSize(moved);
        // The new geometry may take turns of the event loop to show in GetRect, so the test waits
        // for it, for up to 3000 ms.
        ASSERT_TRUE(WaitFor([&] { return f.GetRect() == moved; }, 3000));
        if (row.maximize)
        {
            // Without a window manager only a hidden window takes the maximized state.
            f.Hide();
            f.Maximize(true);
            f.Show();
            ASSERT_TRUE(WaitFor([&] { return f.IsMaximized(); }, 3000));
        }
        CloseFrame();
        // The whole file is compared, so any extra key or any change of order fails the row.
        EXPECT_EQ(row.layout, ReadFile("vexo.ini"));
    }
}

// Switches are read as integers: any nonzero value ticks, 0 leaves it off, and "true", which is no
// number, reads as off. The two switches the file does not name stay off in every row.
TEST_F(FrameTest, SwitchesAreReadAsNumbers)
{
    const struct
    {
        const char* value;
        bool ticked;
    } cases[] = {{"1", true}, {"0", false}, {"true", false}, {"7", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // There is no group header here, so both keys sit at the file's root.
        WriteSettings(std::string("enablebeep=") + c.value + "\ndisableslaps=" + c.value + "\n");
        MainFrame& f = OpenFrame();
        EXPECT_EQ(c.ticked, MainFrameProbe::MenuBar(f)->IsChecked(ID_SOUND_ON_BEEP));
        EXPECT_EQ(c.ticked, MainFrameProbe::MenuBar(f)->IsChecked(ID_DISABLE_SLAPS));
        EXPECT_FALSE(MainFrameProbe::MenuBar(f)->IsChecked(ID_FREEZE_CHAT));
        EXPECT_FALSE(MainFrameProbe::MenuBar(f)->IsChecked(ID_AUTO_LOGIN));
        CloseFrame();
    }
}

// The [translations] group relabels single controls, [translations/menus] the menu titles and
// [translations/menus/vexo] that menu's items. Labels without a translation keep their English
// text, as View and Logout show.
TEST_F(FrameTest, TranslationsInTheSettingsFileRelabelTheWindowAndSurviveASave)
{
    WriteSettings("[translations]\nwhisper=Fluestern\n[translations/menus]\nuser=Benutzer\n"
                  "[translations/menus/vexo]\nexit=Beenden\n[custom]\nkeep=me\n");
    MainFrame& f = OpenFrame();
    wxMenuBar* bar = MainFrameProbe::MenuBar(f);
    EXPECT_EQ("Benutzer", bar->GetMenuLabelText(1));
    EXPECT_EQ("View", bar->GetMenuLabelText(2));
    EXPECT_EQ("Beenden", bar->GetLabel(ID_EXIT));
    EXPECT_EQ("Logout", bar->GetLabel(ID_LOGOUT));
    EXPECT_EQ("Fluestern", MainFrameProbe::WhisperBox(f)->GetLabel());
    CloseFrame();
    const std::string ini = ReadFile("vexo.ini");
    // Only the save at the close writes the layout: the lines beside it are its work.
    ASSERT_TRUE(Contains(ini, "[layout]\n")) << ini;
    // The save must carry both the translation groups and the unknown [custom] group through
    // unchanged.
    EXPECT_TRUE(Contains(ini, "whisper=Fluestern")) << ini;
    EXPECT_TRUE(Contains(ini, "keep=me")) << ini;
}

// A named language file replaces the settings' translations rather than merging with them. The
// settings' user=Benutzer is ignored, so menu 1 stays User, while menu 2 takes Ansicht from the
// language file.
TEST_F(FrameTest, LanguageFileReplacesTheSettingsTranslations)
{
    WriteFile("lang.ini", "[translations/menus]\nview=Ansicht\n");
    WriteSettings("languagefile=lang.ini\n[translations/menus]\nuser=Benutzer\n");
    MainFrame& f = OpenFrame();
    EXPECT_EQ("User", MainFrameProbe::MenuBar(f)->GetMenuLabelText(1));
    EXPECT_EQ("Ansicht", MainFrameProbe::MenuBar(f)->GetMenuLabelText(2));
}

// Three steps: the tick is undone when no user is selected, it stays once a user is selected, and
// deselecting the user through the list's own handler undoes it again.
TEST_F(FrameTest, WhisperBoxCannotStayTickedWithoutASelectedUser)
{
    MainFrame& f = OpenFrame();
    wxCheckBox* whisper = MainFrameProbe::WhisperBox(f);
    wxListBox* users = MainFrameProbe::UserList(f);

    whisper->SetValue(true);
    // SetValue sends no event, so the handler is driven by a checkbox event made by hand with the
    // box's id.
    SendCommandEvent(whisper, wxEVT_CHECKBOX, ID_WHISPER_BOX);
    EXPECT_FALSE(whisper->GetValue());

    users->Append("bob");
    users->SetSelection(0);
    whisper->SetValue(true);
    SendCommandEvent(whisper, wxEVT_CHECKBOX, ID_WHISPER_BOX);
    EXPECT_TRUE(whisper->GetValue());

    users->DeselectAll();
    SendCommandEvent(users, wxEVT_LISTBOX, ID_USER_LIST);
    EXPECT_FALSE(whisper->GetValue());
}

// Without a connection, choosing a channel clears the user selection, and with it the whisper
// tick.
TEST_F(FrameTest, ChoosingAChannelWhileNotConnectedClearsTheSelection)
{
    MainFrame& f = OpenFrame();
    MainFrameProbe::UserList(f)->Append("bob");
    MainFrameProbe::UserList(f)->SetSelection(0);
    MainFrameProbe::WhisperBox(f)->SetValue(true);
    SendCommandEvent(MainFrameProbe::ChannelChoice(f), wxEVT_CHOICE, ID_CHANNEL_CHOICE);
    EXPECT_FALSE(MainFrameProbe::WhisperBox(f)->GetValue());
    wxArrayInt selections;
    EXPECT_EQ(0, MainFrameProbe::UserList(f)->GetSelections(selections));
}

TEST_F(FrameTest, WindowIconIsA32By32PictureIn16Colours)
{
    MainFrame& f = OpenFrame();
    const wxIcon icon = f.GetIcon();
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(wxSize(32, 32), icon.GetSize());
    wxBitmap bitmap;
    // The icon is copied into a bitmap and then into an image so that CountColours can see its
    // pixels.
    bitmap.CopyFromIcon(icon);
    EXPECT_EQ(16u, bitmap.ConvertToImage().CountColours());
}
