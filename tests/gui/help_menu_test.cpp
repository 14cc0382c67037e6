// The "?" menu: the addresses handed to the browser, the About box, and the focus.
#include <vector>

#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "dialog_script.h"
#include "dialogs/InfoDialog.h"
#include "frame_fixture.h"
#include "log_catcher.h"
#include "mainwindow/ids.h"
#include "platform/addresses.h"
#include "platform/browser.h"

namespace
{
class HelpMenuTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // No test may start a real browser; a failing one must not matter either.
        previous = SetBrowserLauncher([this](const wxString& url) {
            opened.push_back(url);
            return false;
        });
    }
    void TearDown() override
    {
        SetBrowserLauncher(previous);
        FrameTest::TearDown();
    }

    void MoveFocusAway() { MainFrameProbe::UserList(*frame)->SetFocus(); }
    bool InputLineFocused()
    {
        return WaitFor([&] { return wxWindow::FindFocus() == MainFrameProbe::InputLine(*frame); });
    }

    std::vector<wxString> opened;
    BrowserLauncher previous;
};
} // namespace

TEST_F(HelpMenuTest, ReadmeAndMailBugsOpenTheirAddressesAndReturnTheFocus)
{
    OpenFrame();
    MoveFocusAway();
    ClickMenu(ID_ONLINE_README);
    EXPECT_TRUE(InputLineFocused());
    MoveFocusAway();
    ClickMenu(ID_MAIL_BUGS);
    EXPECT_TRUE(InputLineFocused());
    EXPECT_EQ((std::vector<wxString>{kOnlineReadmeUrl, kMailBugsUrl}), opened);
    EXPECT_TRUE(wxString(kMailBugsUrl).StartsWith("mailto:"));
}

TEST_F(HelpMenuTest, AboutShowsTheFixedTextUnderATranslatableTitle)
{
    const struct
    {
        const char* ini;
        const char* title;
    } cases[] = {{"", "About Vexo 2.1..."},
                 {"[translations/menus/help]\nabout=Ueber Vexo\n", "Ueber Vexo"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        WriteSettings(c.ini);
        OpenFrame();
        MoveFocusAway();
        DialogScript script;
        InfoStep& step = script.ExpectInfo().PressCloseBox();
        ClickMenu(ID_ABOUT);
        script.Verify();
        EXPECT_EQ(c.title, step.Shown().title);
        EXPECT_EQ("Vexo 2.1.0.3062", step.Shown().text);
        EXPECT_EQ(INFO_MESSAGE, step.Shown().type);
        EXPECT_EQ(MainFrameProbe::FontData(*frame).GetChosenFont(), step.Shown().font);
        EXPECT_TRUE(InputLineFocused());
        CloseFrame();
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(HelpMenuTest, ALaunchThatFailsLeavesNoMessage)
{
    SetBrowserLauncher(BrowserLauncher()); // the toolkit's own launcher
    // With no programs on the path and an address of a kind nobody handles, every way
    // the toolkit tries fails, and no browser can start.
    wxString path;
    wxGetEnv("PATH", &path);
    wxSetEnv("PATH", workDir + "/no-programs");
    bool launched = true;
    std::vector<wxString> messages;
    {
        LogCatcher log;
        launched = OpenInDefaultBrowser("vexo-no-such-handler:readme");
        messages = log.Messages();
    }
    wxSetEnv("PATH", path);
    EXPECT_FALSE(launched);
    EXPECT_TRUE(messages.empty()) << messages.front();
}
