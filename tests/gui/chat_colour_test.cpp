// Select Color and Manual Color: what reaches the account's "chatcolor" entry.
#include <wx/fileconf.h>

#include "dialog_script.h"
#include "dialogs/InputDialog.h"
#include "frame_fixture.h"
#include "mainwindow/ids.h"
#include "text/account_key.h"

namespace
{
const wxString kBobColour = "accounts/" + EncodeBase64("bob", false) + "/chatcolor";

class ChatColourTest : public FrameTest
{
protected:
    // bob is logged in; his stored colour, if any, is given as the signed number the
    // settings file holds.
    void OpenAsBob(const std::string& storedColour)
    {
        std::string ini = "[accounts/" + EncodeBase64("bob", false).ToStdString() + "]\nserver=h\n";
        if (!storedColour.empty())
            ini += "chatcolor=" + storedColour + "\n";
        WriteSettings(ini);
        OpenFrame();
        MainFrameProbe::UserName(*frame) = "bob";
    }

    wxString Stored() { return MainFrameProbe::Config(*frame)->Read(kBobColour, "none"); }
};
} // namespace

TEST_F(ChatColourTest, NobodyLoggedInOpensNoDialog)
{
    OpenFrame();
    DialogScript script; // expects nothing: any dialog fails the test
    ClickMenu(ID_SELECT_COLOUR);
    ClickMenu(ID_MANUAL_COLOUR);
}

TEST_F(ChatColourTest, ManualColourTakesOnlyWellFormedCodesOtherThanTheDefault)
{
    const struct
    {
        const char* typed;
        const char* stored; // "none": no entry
    } cases[] = {
        {"<0x00FF00FF>", "16711935"},
        {"<0x00ff00ff>", "16711935"},
        {"<0X00FF00FF>", "16711935"},
        {"<0x00000000>", "0"},
        {" <0x00FF00FF>", "-16776961"},
        {"<0x00FF00FF> ", "-16776961"},
        {"<0x00FF00F>", "-16776961"},
        {"<0x00FF00FFF>", "-16776961"},
        {"<Ox00FF00FF>", "-16776961"},
        {"<0xFFBB9F8C>", "-16776961"}, // the default colour is never written
        {"", "none"},                  // empty text returns to the default colour
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        OpenAsBob("-16776961"); // red, 0xFF0000FF
        DialogScript script;
        InputStep& step = script.ExpectInput().Type(c.typed).PressOk();
        ClickMenu(ID_MANUAL_COLOUR);
        script.Verify();
        EXPECT_EQ("Manual Color...", step.Shown().title);
        EXPECT_EQ("Please enter Colorcode", step.Shown().text);
        EXPECT_EQ(INPUT_TEXT, step.Shown().type);
        EXPECT_EQ("<0xFF0000FF>", step.Shown().field);
        EXPECT_EQ(c.stored, Stored());
        CloseFrame();
    }
}

TEST_F(ChatColourTest, ManualColourStartsEmptyForTheDefaultColourAndCancelKeepsTheEntry)
{
    const struct
    {
        const char* stored;
        const char* field;
    } cases[] = {{"", ""}, {"-4481140", ""}, {"-2147483648", "<0x80000000>"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored);
        OpenAsBob(c.stored);
        DialogScript script;
        InputStep& step = script.ExpectInput().Type("").PressCancel();
        ClickMenu(ID_MANUAL_COLOUR);
        script.Verify();
        EXPECT_EQ(c.field, step.Shown().field);
        EXPECT_EQ(*c.stored ? c.stored : "none", Stored());
        CloseFrame();
    }
}

TEST_F(ChatColourTest, SelectColourStartsDarkenedAndStoresFullIntensity)
{
    OpenAsBob("-2130771968"); // 0x80FF0000: full blue at half intensity
    DialogScript script;
    ColourStep& step = script.ExpectColour().Choose(wxColour(0, 0, 128));
    ClickMenu(ID_SELECT_COLOUR);
    script.Verify();
    EXPECT_EQ(wxColour(0, 0, 128), step.Shown().colour);
    EXPECT_EQ("-8388608", Stored()); // 0xFF800000: the same look, another value
}

TEST_F(ChatColourTest, SelectColourNeverWritesTheDefaultColourAndCancelChangesNothing)
{
    OpenAsBob("-16776961");
    DialogScript script;
    script.ExpectColour().Choose(wxColour(140, 159, 187));
    script.ExpectColour().Cancel();
    ClickMenu(ID_SELECT_COLOUR);
    ClickMenu(ID_SELECT_COLOUR);
    script.Verify();
    EXPECT_EQ("-16776961", Stored());
}

TEST_F(ChatColourTest, ALanguageDefaultColourCountsAsTheDefault)
{
    OpenAsBob("");
    MainFrameProbe::Config(*frame)->Write("translations/channel/defaultcolor", -16776961L);
    DialogScript script;
    script.ExpectColour().Choose(wxColour(255, 0, 0));
    script.ExpectColour().Choose(wxColour(140, 159, 187));
    ClickMenu(ID_SELECT_COLOUR);
    EXPECT_EQ("none", Stored());
    ClickMenu(ID_SELECT_COLOUR);
    script.Verify();
    EXPECT_EQ("-4481140", Stored());
}
