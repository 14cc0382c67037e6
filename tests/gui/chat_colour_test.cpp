// Select Color and Manual Color: what reaches the account's "chatcolor" entry.
#include <optional>

#include <wx/fileconf.h>

#include "dialog_script.h"
#include "dialogs/InputDialog.h"
#include "frame_fixture.h"
#include "mainwindow/ids.h"
#include "support/test_support.h"

namespace
{
const wxString kBobColour = "accounts/" + Key("bob") + "/chatcolor";

class ChatColourTest : public FrameTest
{
protected:
    // bob is logged in; his stored colour, if any, is given as the signed number the
    // settings file holds.
    void OpenAsBob(const std::string& storedColour)
    {
        std::string ini = "[accounts/" + Key("bob").ToStdString() + "]\nserver=h\n";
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
        {"<0x00000000>", "0"},
        // Taken as typed: a blank on either side makes it no code.
        {" <0x00FF00FF>", "-16776961"},
        {"<0x00FF00FF> ", "-16776961"},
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
        EXPECT_EQ(c.stored, Stored().utf8_string());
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

TEST_F(ChatColourTest, SelectColourStartsFromTheShownColourAndNeverWritesTheDefault)
{
    const struct
    {
        const char* name;
        const char* stored;          // "" for no entry
        const char* languageDefault; // "" for the built-in one
        std::optional<wxColour> chosen; // nothing: Cancel
        wxColour shown;
        const char* storedAfter;        // "none": no entry
    } rows[] = {
        // 0x80FF0000, full blue at half intensity, is shown and stored as its look.
        {"darkened", "-2130771968", "", wxColour(0, 0, 128), wxColour(0, 0, 128), "-8388608"},
        {"the built-in default", "-16776961", "", wxColour(140, 159, 187), wxColour(255, 0, 0),
         "-16776961"},
        {"cancel", "-2130771968", "", std::nullopt, wxColour(0, 0, 128), "-2130771968"},
        // A language's default colour takes the built-in one's place.
        {"the language default", "", "-16776961", wxColour(255, 0, 0), wxColour(255, 0, 0), "none"},
        {"the built-in default under another", "", "-16776961", wxColour(140, 159, 187),
         wxColour(255, 0, 0), "-4481140"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        OpenAsBob(row.stored);
        if (*row.languageDefault)
            MainFrameProbe::Config(*frame)->Write("translations/channel/defaultcolor", row.languageDefault);
        DialogScript script;
        ColourStep& step = row.chosen ? script.ExpectColour().Choose(*row.chosen) : script.ExpectColour().Cancel();
        ClickMenu(ID_SELECT_COLOUR);
        script.Verify();
        const auto html = [](const wxColour& c) { return c.GetAsString(wxC2S_HTML_SYNTAX).ToStdString(); };
        EXPECT_EQ(html(row.shown), html(step.Shown().colour));
        EXPECT_EQ(row.storedAfter, Stored().utf8_string());
        CloseFrame();
    }
}
