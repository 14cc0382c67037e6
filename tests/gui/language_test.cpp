// Select Language: the file dialog, the new language configuration, and the relabelling
// of the menus, the Whisper box and the status line.
#include <iterator>

#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>

#include "dialog_script.h"
#include "frame_fixture.h"
#include "lobby_fixture.h"
#include "log_catcher.h"
#include "mainwindow/ids.h"

namespace
{
// The keys a language file uses, written out here rather than taken from the program's
// own menu table, so that a renamed key fails instead of moving with the test.
struct MenuLabel
{
    int id;
    const char* group;
    // The entry name under group. FullGerman writes it with "DE " in front of the English label.
    const char* key;
    const char* english;
};
// The order does not matter for ExpectLabels, which looks each label up by its id.
const MenuLabel kItems[] = {
    {ID_LOGIN_AS, "translations/menus/vexo", "loginas", "Login as..."},
    {ID_LOGOUT, "translations/menus/vexo", "logout", "Logout"},
    {ID_EXIT, "translations/menus/vexo", "exit", "Exit"},
    {ID_USER_INFORMATION, "translations/menus/user", "profile", "Userinformation..."},
    {ID_SLAP, "translations/menus/user", "slap", "Slap..."},
    {ID_IGNORE, "translations/menus/user", "ignore", "Ignore"},
    {ID_IGNORE_LIST, "translations/menus/user", "ignorelist", "Ignorelist..."},
    {ID_SAVE_CHAT, "translations/menus/view", "savechathistory", "Save Chat..."},
    {ID_FREEZE_CHAT, "translations/menus/view", "freezechathistory", "Freeze Chat"},
    {ID_DELETE_CHAT, "translations/menus/view", "deletechathistory", "Delete Chat"},
    {ID_SELECT_COLOUR, "translations/menus/view", "selectcolor", "Select Color..."},
    {ID_MANUAL_COLOUR, "translations/menus/view", "manualcolorcode", "Manual Color..."},
    {ID_AUTO_LOGIN, "translations/menus/settings", "autologinaccount", "Activate AutoLogin for this Account"},
    {ID_SOUND_ON_BEEP, "translations/menus/settings", "soundonbeep", "Play sound on beep"},
    {ID_DISABLE_SLAPS, "translations/menus/settings", "disableslaps", "Disable Slaps"},
    {ID_CHANGE_FONT, "translations/menus/settings", "changefont", "Change Font..."},
    {ID_SELECT_LANGUAGE, "translations/menus/settings", "selectlanguage", "Select Language..."},
    {ID_ONLINE_README, "translations/menus/help", "onlinereadme", "Online Readme"},
    {ID_MAIL_BUGS, "translations/menus/help", "mailbugs", "Mail Bugs"},
    {ID_ABOUT, "translations/menus/help", "about", "About Vexo 2.1..."},
};

// The menu titles in menu-bar order, all under "translations/menus".
const struct
{
    // Looked up under "translations/menus". ExpectLabels compares entry i with the menu at index
    // i, so the order has to match the menu bar.
    const char* key;
    const char* english;
    const char* german;
} kTitles[] = {
    {"vexo", "Vexo", "V"},
    {"user", "User", "Benutzer"},
    {"view", "View", "Ansicht"},
    {"settings", "Settings", "Optionen"},
    {"help", "?", "Hilfe"},
};

// Every title and item in German, with the Whisper box and the status line.
std::string FullGerman()
{
    // The Whisper box and the status line take their keys from groups outside the menus:
    // "translations" and "translations/statusbar".
    std::string ini = "[translations]\nwhisper=Fluestern\n[translations/statusbar]\nnotconnected=Getrennt\n";
    ini += "[translations/menus]\n";
    for (const auto& title : kTitles)
        ini += std::string(title.key) + "=" + title.german + "\n";
    for (const MenuLabel& item : kItems)
        ini += "[" + std::string(item.group) + "]\n" + item.key + "=DE " + item.english + "\n";
    return ini;
}

class LanguageTest : public FrameTest
{
protected:
    wxMenuBar* Bar() { return MainFrameProbe::MenuBar(*frame); }
    // Without a connection, the status line shows the "notconnected" text.
    wxString Status() { return frame->GetStatusBar()->GetStatusText(); }

    // Every label in English, or as FullGerman gives it.
    void ExpectLabels(bool german)
    {
        for (const MenuLabel& item : kItems)
            EXPECT_EQ((german ? "DE " : "") + wxString(item.english), Bar()->GetLabel(item.id)) << item.key;
        // This is an ASSERT, so the test stops before the loop below asks for titles at indexes
        // the bar does not have.
        ASSERT_EQ(std::size(kTitles), Bar()->GetMenuCount());
        for (size_t i = 0; i < std::size(kTitles); ++i)
            EXPECT_EQ(german ? kTitles[i].german : kTitles[i].english, Bar()->GetMenuLabelText(i)) << kTitles[i].key;
        EXPECT_EQ(german ? "Fluestern" : "Whisper", MainFrameProbe::WhisperBox(*frame)->GetLabel());
        EXPECT_EQ(german ? "Getrennt" : "Not connected", Status());
    }

    // Select Language answered with the given file.
    ShownDialog Choose(const std::string& path)
    {
        // The answer is scripted before the click, so the file dialog is answered instead of
        // waiting for a user; Verify fails if the expected dialog never came.
        DialogScript script;
        FileStep& step = script.ExpectFile().Choose(path);
        ClickMenu(ID_SELECT_LANGUAGE);
        script.Verify();
        // This is the dialog's title, wildcard and proposed filename, as the dialog showed them.
        return step.Shown();
    }
};
} // namespace

TEST_F(LanguageTest, AnEmptyFileReturnsEveryLabelToEnglish)
{
    WriteFile("de.ini", FullGerman());
    WriteFile("empty.ini", "");
    WriteSettings("languagefile=" + workDir + "/de.ini\n");
    OpenFrame();
    // The stored languagefile is loaded when the window opens, so every label starts in German.
    ExpectLabels(true);

    const ShownDialog shown = Choose(workDir + "/empty.ini");
    // The dialog's title is read from the German file that is still loaded.
    EXPECT_EQ("DE Select Language...", shown.title) << "the dialog speaks the old language";
    EXPECT_EQ("Ini Files (*.ini)|*.ini|All Files (*.*)|*.*", shown.wildcard);
    EXPECT_EQ(workDir + "/de.ini", shown.filename) << "the stored file is proposed";
    ExpectLabels(false);
    // The chosen path is stored even though the file held no translations.
    EXPECT_EQ(workDir + "/empty.ini", MainFrameProbe::Config(*frame)->Read("languagefile", ""));
}

TEST_F(LanguageTest, APartialFileRelabelsWhatItHoldsAndCheckMarksStay)
{
    WriteFile("partial.ini", "[translations/menus]\nview=Ansicht\n[translations/menus/view]\n"
                             "freezechathistory=Anhalten\n[translations]\nwhisper=Fluestern\n");
    // Before any file is chosen, the settings file itself supplies translations: here "Benutzer",
    // and a ticked Disable Slaps.
    WriteSettings("disableslaps=1\n[translations/menus]\nuser=Benutzer\n");
    OpenFrame();
    // Freeze Chat is ticked before the change of language, so the next checks show that
    // relabelling keeps the ticks.
    ClickMenu(ID_FREEZE_CHAT);

    Choose(workDir + "/partial.ini");
    EXPECT_EQ("Ansicht", Bar()->GetMenuLabelText(2));
    EXPECT_EQ("User", Bar()->GetMenuLabelText(1)) << "the settings file no longer speaks";
    EXPECT_EQ("Anhalten", Bar()->GetLabel(ID_FREEZE_CHAT));
    EXPECT_EQ("Delete Chat", Bar()->GetLabel(ID_DELETE_CHAT));
    EXPECT_EQ("Fluestern", MainFrameProbe::WhisperBox(*frame)->GetLabel());
    // The partial file has no status line key, so the English text comes back.
    EXPECT_EQ("Not connected", Status());
    EXPECT_TRUE(Bar()->IsChecked(ID_FREEZE_CHAT));
    EXPECT_TRUE(Bar()->IsChecked(ID_DISABLE_SLAPS));
}

TEST_F(LanguageTest, CancelChangesNothing)
{
    WriteSettings("[translations/menus]\nuser=Benutzer\n");
    MainFrame& f = OpenFrame();
    // The language object is kept so the test can check that Cancel does not replace it.
    wxConfigBase* before = MainFrameProbe::Language(f);
    // A status text the language code never writes, so any rewrite of the status line would show.
    f.SetStatusText("kept");

    DialogScript script;
    script.ExpectFile().Cancel();
    ClickMenu(ID_SELECT_LANGUAGE);
    script.Verify();
    EXPECT_EQ(before, MainFrameProbe::Language(f));
    EXPECT_EQ("Benutzer", Bar()->GetMenuLabelText(1));
    EXPECT_EQ("kept", Status());
    // A cancelled dialog stores no languagefile.
    EXPECT_FALSE(MainFrameProbe::Config(f)->Exists("languagefile"));
}

TEST_F(LanguageTest, ChoosingAgainReplacesTheLanguageAndRereadsTheFile)
{
    WriteFile("a.ini", "[translations/menus]\nuser=Erste\n");
    WriteSettings("languagefile=" + workDir + "/a.ini\n");
    OpenFrame();
    EXPECT_EQ("Erste", Bar()->GetMenuLabelText(1));

    // The same path is rewritten with new text, so "Zweite" can only show if the file is read
    // again.
    WriteFile("a.ini", "[translations/menus]\nuser=Zweite\n");
    Choose(workDir + "/a.ini");
    EXPECT_EQ("Zweite", Bar()->GetMenuLabelText(1));
    // The language is held in a config object separate from the settings.
    EXPECT_NE(static_cast<wxConfigBase*>(MainFrameProbe::Config(*frame)), MainFrameProbe::Language(*frame));
}

TEST_F(LanguageTest, AStoredFileThatIsGoneIsStillProposed)
{
    WriteFile("gone.ini", "");
    WriteSettings("languagefile=" + workDir + "/gone.ini\n");
    // The settings still name the file, but the file no longer exists when the window opens.
    wxRemoveFile("gone.ini");
    OpenFrame();
    DialogScript script;
    FileStep& step = script.ExpectFile().Cancel();
    ClickMenu(ID_SELECT_LANGUAGE);
    script.Verify();
    EXPECT_EQ(workDir + "/gone.ini", step.Shown().filename);
}

TEST_F(LanguageTest, OnAFirstStartTheDialogComesBeforeTheWindowIsShown)
{
    WriteFile("de.ini", FullGerman());
    // With no settings file, the constructor itself asks for a language.
    wxRemoveFile("vexo.ini");
    {
        DialogScript script;
        FileStep& step = script.ExpectFile().Choose(workDir + "/de.ini");
        // The frame is built directly instead of through OpenFrame, so the script is in place
        // while the constructor runs.
        frame = new MainFrame("vexo2.1", wxDefaultPosition, wxSize(720, 480));
        script.Verify();
        EXPECT_TRUE(step.Came());
        EXPECT_FALSE(frame->IsShown());
        const wxString executableDir =
            wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
        EXPECT_EQ("Select Language...", step.Shown().title);
        // On a first start, the dialog proposes every .ini file in the executable's folder.
        EXPECT_EQ(executableDir + "/*.ini", step.Shown().filename);
    }
    frame->Show(true);
    ExpectLabels(true);
    CloseFrame();
    // The choice is written to vexo.ini when the window closes.
    EXPECT_NE(std::string::npos, ReadFile("vexo.ini").find("languagefile=" + workDir + "/de.ini"));
}

TEST_F(LanguageTest, AFileThatCannotBeReadGivesEnglishWithoutAMessage)
{
    WriteFile("de.ini", FullGerman());
    WriteSettings("languagefile=" + workDir + "/de.ini\n");
    OpenFrame();
    // A folder named like a language file opens, but reading it fails.
    ASSERT_TRUE(wxMkdir("folder.ini"));
    std::vector<wxString> messages;
    {
        LogCatcher log;
        Choose(workDir + "/folder.ini");
        messages = log.Messages();
    }
    // The message after << is only evaluated when the check fails, which is when messages holds at
    // least one entry, so front() then has an element.
    EXPECT_TRUE(messages.empty()) << messages.front();
    ExpectLabels(false);
    // The path is stored even though the file could not be read.
    EXPECT_EQ(workDir + "/folder.ini", MainFrameProbe::Config(*frame)->Read("languagefile", ""));
}

// Gives the window a running lobby server to log in to.
class LanguageLobbyTest : public LobbyTest
{
};

TEST_F(LanguageLobbyTest, ChoosingWhileConnectedLeavesTheStatusLineEmpty)
{
    WriteFile("de.ini", "[translations/statusbar]\nnotconnected=Getrennt\n");
    OpenFrame();
    ASSERT_TRUE(LogIn());
    DialogScript script;
    script.ExpectFile().Choose(workDir + "/de.ini");
    ClickMenu(ID_SELECT_LANGUAGE);
    script.Verify();
    // While connected, a new language leaves the status line empty instead of showing the file's
    // "notconnected" text.
    EXPECT_EQ("", StatusText());
}
