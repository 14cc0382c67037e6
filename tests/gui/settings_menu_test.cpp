// The Settings menu's switches and Change Font: which entries of "vexo.ini" exist after
// each command, and what the controls show.
#include <cstdlib>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "dialog_script.h"
#include "frame_fixture.h"
#include "mainwindow/ids.h"
#include "support/test_support.h"

namespace
{
// Fixture over FrameTest whose helpers read the menu bar's check marks and the frame's
// configuration through MainFrameProbe, so each test can compare the menu state with the ini
// entries.
class SettingsMenuTest : public FrameTest
{
protected:
    // Writes the settings before the frame opens, so the frame starts from exactly this ini text.
    MainFrame& Open(const std::string& ini)
    {
        WriteSettings(ini);
        return OpenFrame();
    }
    bool Ticked(int id) { return MainFrameProbe::MenuBar(*frame)->IsChecked(id); }
    bool Exists(const wxString& key) { return MainFrameProbe::Config(*frame)->Exists(key); }
    // An absent key reads as "none", so the tests can compare "no entry" like any stored value.
    wxString Read(const wxString& key) { return MainFrameProbe::Config(*frame)->Read(key, "none"); }
};
} // namespace

// The stored value 7 still ticks the item, so the entry's presence is what counts. Unticking
// removes the entry rather than writing a zero, and ticking again writes "1".
TEST_F(SettingsMenuTest, DisableSlapsExistsExactlyWhileTicked)
{
    Open("disableslaps=7\n");
    ASSERT_TRUE(Ticked(ID_DISABLE_SLAPS));
    ClickMenu(ID_DISABLE_SLAPS);
    EXPECT_FALSE(Exists("disableslaps"));
    ClickMenu(ID_DISABLE_SLAPS);
    EXPECT_TRUE(Ticked(ID_DISABLE_SLAPS));
    EXPECT_EQ("1", Read("disableslaps"));
}

// Without an own user name, the click neither ticks the item nor touches the stored account. Once
// a name is set, ticking stores that name's key, and unticking removes the entry.
TEST_F(SettingsMenuTest, AutoLoginNeedsAUserAndNamesTheOwnAccount)
{
    const wxString other = Key("other");
    Open("");
    // Written after the start, which would otherwise log "other" in at once.
    MainFrameProbe::Config(*frame)->Write("autologin", other);

    ClickMenu(ID_AUTO_LOGIN); // before any connection attempt
    EXPECT_FALSE(Ticked(ID_AUTO_LOGIN));
    EXPECT_EQ(other, Read("autologin"));

    // Sets the frame's user name directly, so the next click has an own account to name.
    MainFrameProbe::UserName(*frame) = "me";
    ClickMenu(ID_AUTO_LOGIN);
    EXPECT_TRUE(Ticked(ID_AUTO_LOGIN));
    EXPECT_EQ(Key("me"), Read("autologin"));
    ClickMenu(ID_AUTO_LOGIN);
    EXPECT_FALSE(Exists("autologin"));
}

// Unticking drops only "enablebeep" and keeps "beepsound" for the next time. Ticking opens a file
// dialog that proposes the stored path; a chosen file replaces the path, while a cancel leaves the
// item unticked.
TEST_F(SettingsMenuTest, SoundOnBeepAsksForTheFileAndUntickingKeepsIt)
{
    WriteFile("beep.wav", "RIFF");
    WriteFile("other.wav", "RIFF");
    Open("enablebeep=1\nbeepsound=" + workDir + "/beep.wav\n");

    ClickMenu(ID_SOUND_ON_BEEP);
    EXPECT_FALSE(Exists("enablebeep"));
    EXPECT_EQ(workDir + "/beep.wav", Read("beepsound"));

    DialogScript script;
    // Two dialogs are queued in order: the first is answered with other.wav, the second is
    // cancelled by the tick at 89. Verify at 90 checks that both were shown.
    FileStep& chosen = script.ExpectFile().Choose(workDir + "/other.wav");
    script.ExpectFile().Cancel();
    ClickMenu(ID_SOUND_ON_BEEP);
    EXPECT_EQ("Play sound on beep", chosen.Shown().title);
    EXPECT_EQ("Sound Files (*.wav)|*.wav|All Files (*.*)|*.*", chosen.Shown().wildcard);
    EXPECT_EQ(wxFD_OPEN | wxFD_FILE_MUST_EXIST, chosen.Shown().style & (wxFD_OPEN | wxFD_FILE_MUST_EXIST));
    EXPECT_EQ(workDir + "/beep.wav", chosen.Shown().filename) << "the stored file is proposed";
    EXPECT_TRUE(Ticked(ID_SOUND_ON_BEEP));
    EXPECT_EQ(workDir + "/other.wav", Read("beepsound"));
    EXPECT_EQ("1", Read("enablebeep"));

    ClickMenu(ID_SOUND_ON_BEEP); // untick
    ClickMenu(ID_SOUND_ON_BEEP); // tick, then cancel
    script.Verify();
    EXPECT_FALSE(Ticked(ID_SOUND_ON_BEEP));
    EXPECT_FALSE(Exists("enablebeep"));
    EXPECT_EQ(workDir + "/other.wav", Read("beepsound"));
}

// With no "beepsound" entry, the proposed file is built from the windir variable plus
// "/Media/notify.wav", here under workDir.
TEST_F(SettingsMenuTest, WithoutAStoredSoundTheWindowsNotifySoundIsProposed)
{
    const ScopedEnv windir("windir", workDir.c_str());
    Open("");
    DialogScript script;
    FileStep& step = script.ExpectFile().Cancel();
    ClickMenu(ID_SOUND_ON_BEEP);
    script.Verify();
    EXPECT_EQ(workDir + "/Media/notify.wav", step.Shown().filename);
}

// Each case starts from stale "layout" entries. Face and size are stored only where they differ
// from the system GUI font, otherwise the entry is removed. The face comparison is case-sensitive,
// so the upper-case face is stored. For a system size of 10, the first case stores "13" and no
// face.
TEST_F(SettingsMenuTest, ChangeFontGivesTheControlsTheRegularFormAndStoresOnlyDifferences)
{
    const wxFont system = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Picks a face that is certain to differ from the system face.
    const wxString otherFace = system.GetFaceName() == "Serif" ? "Monospace" : "Serif";
    const struct
    {
        wxString face;
        int size;
        wxString storedFace; // "none": no entry
        wxString storedSize;
    } cases[] = {
        {system.GetFaceName(), system.GetPointSize() + 3, "none",
         wxString::Format("%d", system.GetPointSize() + 3)},
        {otherFace, system.GetPointSize(), otherFace, "none"},
        {system.GetFaceName(), system.GetPointSize(), "none", "none"},
        {system.GetFaceName().Upper(), system.GetPointSize(), system.GetFaceName().Upper(), "none"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.face + wxString::Format(" %d", c.size));
        Open("[layout]\nfontface=Stale\nfontsize=99\n");
        DialogScript script;
        // The dialog hands back bold italic. The checks below show that the chosen font, the
        // controls and the initial font all get the normal weight and style.
        wxFont chosen(c.size, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, false, c.face);
        script.ExpectFont().Choose(chosen);
        ClickMenu(ID_CHANGE_FONT);
        script.Verify();

        EXPECT_EQ(c.storedFace, Read("layout/fontface"));
        EXPECT_EQ(c.storedSize, Read("layout/fontsize"));
        const wxFont chat = MainFrameProbe::FontData(*frame).GetChosenFont();
        EXPECT_EQ(c.face, chat.GetFaceName());
        EXPECT_EQ(c.size, chat.GetPointSize());
        // The four controls that must show exactly the chat font.
        for (wxWindow* control : {static_cast<wxWindow*>(MainFrameProbe::ChannelChoice(*frame)),
                                  static_cast<wxWindow*>(MainFrameProbe::UserList(*frame)),
                                  static_cast<wxWindow*>(MainFrameProbe::InputLine(*frame)),
                                  static_cast<wxWindow*>(MainFrameProbe::WhisperBox(*frame))})
        {
            EXPECT_EQ(chat, control->GetFont());
            EXPECT_EQ(wxFONTWEIGHT_NORMAL, control->GetFont().GetWeight());
            EXPECT_EQ(wxFONTSTYLE_NORMAL, control->GetFont().GetStyle());
        }
        // The initial font follows the choice, so the next dialog opens with it.
        EXPECT_EQ(chat, MainFrameProbe::FontData(*frame).GetInitialFont());
        // Closing the frame lets the next case's Open start again from the stale ini.
        CloseFrame();
    }
}

// The dialog is shown with the current chosen font, whose size comes from the stored 99. A cancel
// keeps that font and leaves the entry as it was.
TEST_F(SettingsMenuTest, CancelledFontDialogChangesNothing)
{
    MainFrame& f = Open("[layout]\nfontsize=99\n");
    const wxFont before = MainFrameProbe::FontData(f).GetChosenFont();
    DialogScript script;
    FontStep& step = script.ExpectFont().Cancel();
    ClickMenu(ID_CHANGE_FONT);
    script.Verify();
    EXPECT_EQ(before, step.Shown().font);
    EXPECT_EQ(before, MainFrameProbe::FontData(f).GetChosenFont());
    EXPECT_EQ("99", Read("layout/fontsize"));
}
