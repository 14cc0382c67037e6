// Select Language: the file dialog, the new language configuration, and the relabelling
// of the menus, the Whisper box and the status line.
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
#include "mainwindow/menu_table.h"

namespace
{
// Every title and item in German, with the Whisper box and the status line.
std::string FullGerman()
{
    std::string ini = "[translations]\nwhisper=Fluestern\n[translations/statusbar]\nnotconnected=Getrennt\n";
    ini += "[translations/menus]\nvexo=V\nuser=Benutzer\nview=Ansicht\nsettings=Optionen\nhelp=Hilfe\n";
    for (const MenuItemSpec& item : kMenuItems)
    {
        const wxString key(item.key);
        ini += "[" + key.BeforeLast('/').ToStdString() + "]\n" + key.AfterLast('/').ToStdString() +
               "=DE " + item.fallback + "\n";
    }
    return ini;
}

class LanguageTest : public FrameTest
{
protected:
    wxMenuBar* Bar() { return MainFrameProbe::MenuBar(*frame); }
    wxString Status() { return frame->GetStatusBar()->GetStatusText(); }

    // Every label in English, or as FullGerman gives it.
    void ExpectLabels(bool german)
    {
        for (const MenuItemSpec& item : kMenuItems)
            EXPECT_EQ((german ? "DE " : "") + wxString(item.fallback), Bar()->GetLabel(item.id)) << item.key;
        const char* const germanTitles[kMenuCount] = {"V", "Benutzer", "Ansicht", "Optionen", "Hilfe"};
        for (int i = 0; i < kMenuCount; ++i)
            EXPECT_EQ(german ? germanTitles[i] : kMenuTitles[i].fallback, Bar()->GetMenuLabelText(i));
        EXPECT_EQ(german ? "Fluestern" : "Whisper", MainFrameProbe::WhisperBox(*frame)->GetLabel());
        EXPECT_EQ(german ? "Getrennt" : "Not connected", Status());
    }

    // Select Language answered with the given file.
    ShownDialog Choose(const std::string& path)
    {
        DialogScript script;
        FileStep& step = script.ExpectFile().Choose(path);
        ClickMenu(ID_SELECT_LANGUAGE);
        script.Verify();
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
    ExpectLabels(true);

    const ShownDialog shown = Choose(workDir + "/empty.ini");
    EXPECT_EQ("DE Select Language...", shown.title) << "the dialog speaks the old language";
    EXPECT_EQ("Ini Files (*.ini)|*.ini|All Files (*.*)|*.*", shown.wildcard);
    EXPECT_EQ(workDir + "/de.ini", shown.filename) << "the stored file is proposed";
    ExpectLabels(false);
    EXPECT_EQ(workDir + "/empty.ini", MainFrameProbe::Config(*frame)->Read("languagefile", ""));
}

TEST_F(LanguageTest, APartialFileRelabelsWhatItHoldsAndCheckMarksStay)
{
    WriteFile("partial.ini", "[translations/menus]\nview=Ansicht\n[translations/menus/view]\n"
                             "freezechathistory=Anhalten\n[translations]\nwhisper=Fluestern\n");
    WriteSettings("disableslaps=1\n[translations/menus]\nuser=Benutzer\n");
    OpenFrame();
    ClickMenu(ID_FREEZE_CHAT);

    Choose(workDir + "/partial.ini");
    EXPECT_EQ("Ansicht", Bar()->GetMenuLabelText(2));
    EXPECT_EQ("User", Bar()->GetMenuLabelText(1)) << "the settings file no longer speaks";
    EXPECT_EQ("Anhalten", Bar()->GetLabel(ID_FREEZE_CHAT));
    EXPECT_EQ("Delete Chat", Bar()->GetLabel(ID_DELETE_CHAT));
    EXPECT_EQ("Fluestern", MainFrameProbe::WhisperBox(*frame)->GetLabel());
    EXPECT_EQ("Not connected", Status());
    EXPECT_TRUE(Bar()->IsChecked(ID_FREEZE_CHAT));
    EXPECT_TRUE(Bar()->IsChecked(ID_DISABLE_SLAPS));
}

TEST_F(LanguageTest, CancelChangesNothing)
{
    WriteSettings("[translations/menus]\nuser=Benutzer\n");
    MainFrame& f = OpenFrame();
    wxConfigBase* before = MainFrameProbe::Language(f);
    f.SetStatusText("kept");

    DialogScript script;
    script.ExpectFile().Cancel();
    ClickMenu(ID_SELECT_LANGUAGE);
    script.Verify();
    EXPECT_EQ(before, MainFrameProbe::Language(f));
    EXPECT_EQ("Benutzer", Bar()->GetMenuLabelText(1));
    EXPECT_EQ("kept", Status());
    EXPECT_FALSE(MainFrameProbe::Config(f)->Exists("languagefile"));
}

TEST_F(LanguageTest, ChoosingAgainReplacesTheLanguageAndRereadsTheFile)
{
    WriteFile("a.ini", "[translations/menus]\nuser=Erste\n");
    WriteSettings("languagefile=" + workDir + "/a.ini\n");
    OpenFrame();
    EXPECT_EQ("Erste", Bar()->GetMenuLabelText(1));

    WriteFile("a.ini", "[translations/menus]\nuser=Zweite\n");
    Choose(workDir + "/a.ini");
    EXPECT_EQ("Zweite", Bar()->GetMenuLabelText(1));
    EXPECT_NE(static_cast<wxConfigBase*>(MainFrameProbe::Config(*frame)), MainFrameProbe::Language(*frame));
}

TEST_F(LanguageTest, AStoredFileThatIsGoneIsStillProposed)
{
    WriteFile("gone.ini", "");
    WriteSettings("languagefile=" + workDir + "/gone.ini\n");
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
    wxRemoveFile("vexo.ini");
    {
        DialogScript script;
        FileStep& step = script.ExpectFile().Choose(workDir + "/de.ini");
        frame = new MainFrame("vexo2.1", wxDefaultPosition, wxSize(720, 480));
        script.Verify();
        EXPECT_TRUE(step.Came());
        EXPECT_FALSE(frame->IsShown());
        const wxString executableDir =
            wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
        EXPECT_EQ("Select Language...", step.Shown().title);
        EXPECT_EQ(executableDir + "/*.ini", step.Shown().filename);
    }
    frame->Show(true);
    ExpectLabels(true);
    CloseFrame();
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
    EXPECT_TRUE(messages.empty()) << messages.front();
    ExpectLabels(false);
    EXPECT_EQ(workDir + "/folder.ini", MainFrameProbe::Config(*frame)->Read("languagefile", ""));
}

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
    EXPECT_EQ("", StatusText());
}
