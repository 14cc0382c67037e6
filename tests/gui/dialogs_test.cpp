// The message/question dialog, the input dialog, and the script that answers dialogs
// in the other GUI tests. The dialogs are shown for real: the script plays the user
// inside each dialog's modal loop, so the results come from the dialogs' own handlers
// and from the toolkit's handling of Escape and the close box.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sstream.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialog_script.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/InputDialog.h"
#include "frame_fixture.h"
#include "support/test_support.h"

namespace
{
// Each test gets a shown parent frame, a language config with no keys and a 15-point Serif chat
// font; the tests pass all three to InfoDialog and InputDialog and compare the dialogs' fonts
// against this one.
class DialogsTest : public testing::Test
{
protected:
    // The empty INI leaves every button on its English label, which the first case of
    // LanguageKeysRelabelTheButtons relies on.
    void SetUp() override
    {
        parent = new wxFrame(nullptr, wxID_ANY, "parent");
        parent->Show();
        UseLanguage("");
    }
    // Destroy on a top-level window only schedules its deletion, so pending events are pumped
    // before the next test starts.
    void TearDown() override
    {
        parent->Destroy();
        PumpEvents(0);
    }

    // Parses INI text held in memory; assigning the new config frees the previous one, so any
    // dialog built with the old pointer should be gone first, as the loop in
    // LanguageKeysRelabelTheButtons arranges.
    void UseLanguage(const char* ini)
    {
        wxStringInputStream stream(wxString::FromUTF8(ini));
        language = std::make_unique<wxFileConfig>(stream);
    }

    // Every input dialog is titled "Pick", which the script's failure messages quote, and prompts
    // "Name:" unless told otherwise; the caller owns the dialog, so it lives on after ShowModal
    // for GetValue and GetSelectedStrings.
    std::unique_ptr<InputDialog> Input(int type, const wxString& initial = wxString(),
                                       const wxArrayString& choices = wxArrayString(),
                                       const wxString& prompt = "Name:")
    {
        return std::make_unique<InputDialog>(parent, language.get(), font, "Pick", prompt, type, initial,
                                             choices);
    }

    wxFrame* parent = nullptr;
    std::unique_ptr<wxFileConfig> language;
    // The chat font every dialog gets; comparing it with a dialog's or button's font shows the
    // font was applied.
    const wxFont font = wxFont(wxFontInfo(15).FaceName("Serif"));
};

// Counts only direct children that are static texts, adding a bool as 0 or 1; an empty text or
// prompt should leave none.
int CountStaticTexts(wxWindow& window)
{
    int count = 0;
    for (wxWindow* child : window.GetChildren())
        count += dynamic_cast<wxStaticText*>(child) != nullptr;
    return count;
}
} // namespace

// ---- InfoDialog ----

TEST_F(DialogsTest, InfoDialogResultsForEveryWayOfClosing)
{
    // Yes carries wxID_OK yet answers wxID_YES. Escape and the close box press the
    // button with the id wxID_CANCEL, which No carries; a message has no such button,
    // and the toolkit presses OK instead.
    struct Case
    {
        // An INFO_ mode, the action the script plays, and the result both ShowModal and the step's
        // Shown() must report.
        int mode;
        const char* how;
        int expected;
    };
    // A message has no wxID_CANCEL button, so its Escape and close-box cases expect wxID_OK; a
    // question's expect wxID_NO.
    const Case cases[] = {
        {INFO_MESSAGE, "ok", wxID_OK},          {INFO_MESSAGE, "escape", wxID_OK},
        {INFO_MESSAGE, "closebox", wxID_OK},    {INFO_QUESTION, "yes", wxID_YES},
        {INFO_QUESTION, "no", wxID_NO},         {INFO_QUESTION, "escape", wxID_NO},
        {INFO_QUESTION, "closebox", wxID_NO},
    };
    // A fresh script per case; its destructor runs Verify again at the end of the iteration, but
    // the explicit Verify has already marked every step reported, so nothing is reported twice.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.how);
        DialogScript script;
        InfoStep& step = script.ExpectInfo();
        const std::string how = c.how;
        // Any other value of how falls through to the close box.
        if (how == "ok")
            step.PressOk();
        else if (how == "yes")
            step.PressYes();
        else if (how == "no")
            step.PressNo();
        else if (how == "escape")
            step.PressEscape();
        else
            step.PressCloseBox();
        // ShowModal enters the script's hook, which plays the chosen action inside this dialog's
        // own modal loop.
        InfoDialog dialog(parent, language.get(), font, "vexo2.1", "Reconnect?", c.mode, 0);
        // The same code must also reach the step, through the hook's Exit call after the loop
        // ends.
        EXPECT_EQ(c.expected, dialog.ShowModal());
        script.Verify();
        EXPECT_EQ(c.expected, step.Shown().result);
    }
}

TEST_F(DialogsTest, InfoDialogDefaultButtonFollowsDefaultNoOnlyInQuestions)
{
    struct Case
    {
        // Only 1 in a question moves the default to the No button (id wxID_CANCEL); 2 behaves like
        // 0, and a message ignores the flag.
        int mode, defaultNo, expectedId;
    };
    const Case cases[] = {
        {INFO_MESSAGE, 0, wxID_OK},
        {INFO_MESSAGE, 1, wxID_OK},
        {INFO_QUESTION, 0, wxID_OK},
        {INFO_QUESTION, 1, wxID_CANCEL},
        {INFO_QUESTION, 2, wxID_OK},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", defaultNo " << c.defaultNo);
        InfoDialog dialog(parent, language.get(), font, "t", "text", c.mode, c.defaultNo);
        // Stops the case before GetId could dereference a null default item.
        ASSERT_NE(nullptr, dialog.GetDefaultItem());
        EXPECT_EQ(c.expectedId, dialog.GetDefaultItem()->GetId());
    }
}

TEST_F(DialogsTest, InfoDialogShowsTextOnlyWhenGivenAndUsesTheChatFont)
{
    InfoDialog empty(parent, language.get(), font, "t", "", INFO_MESSAGE, 0);
    EXPECT_EQ(0, CountStaticTexts(empty));

    InfoDialog message(parent, language.get(), font, "t", "Wrong password", INFO_MESSAGE, 0);
    EXPECT_EQ(1, CountStaticTexts(message));
    EXPECT_EQ(font, message.GetFont());
    // The chat font reaches the buttons as well as the dialog.
    EXPECT_EQ(font, message.FindWindow(wxID_OK)->GetFont());
    // The missing Cancel-id button is also what the script's InfoStep snapshot uses to tell a
    // message from a question.
    EXPECT_EQ(nullptr, message.FindWindow(wxID_CANCEL));
}

TEST_F(DialogsTest, LanguageKeysRelabelTheButtons)
{
    struct Case
    {
        // INI text, then the button labels expected for a message, a question and a text input
        // dialog, in the order they are laid out.
        const char* ini;
        wxArrayString message, question, input;
    };
    const Case cases[] = {
        {"", Strings({"OK"}), Strings({"Yes", "No"}), Strings({"OK", "Cancel"})},
        {"[translations]\nok=Gut\nyes=Ja\nno=Nein\ncancel=Abbrechen\n", Strings({"Gut"}),
         Strings({"Ja", "Nein"}), Strings({"Gut", "Abbrechen"})},
        // A file with only some keys keeps the English defaults for the rest.
        {"[translations]\nno=Nee\n", Strings({"OK"}), Strings({"Yes", "Nee"}), Strings({"OK", "Cancel"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ini);
        // The config is replaced before the dialogs are built, so all three read it.
        UseLanguage(c.ini);
        DialogScript script;
        InfoStep& message = script.ExpectInfo().PressOk();
        InfoStep& question = script.ExpectInfo().PressYes();
        // The three steps meet the three dialogs below in the same order they are shown.
        InputStep& input = script.ExpectInput().PressCancel();
        // Each dialog is a temporary, destroyed at the end of its statement once ShowModal
        // returns.
        InfoDialog(parent, language.get(), font, "t", "x", INFO_MESSAGE, 0).ShowModal();
        InfoDialog(parent, language.get(), font, "t", "x", INFO_QUESTION, 0).ShowModal();
        Input(INPUT_TEXT)->ShowModal();
        script.Verify();
        EXPECT_EQ(c.message, message.Shown().buttons);
        EXPECT_EQ(c.question, question.Shown().buttons);
        EXPECT_EQ(c.input, input.Shown().buttons);
    }
}

// ---- InputDialog ----

TEST_F(DialogsTest, OkWithAnEmptyValueIsRefusedOnlyWhereANameMustBePicked)
{
    // An input type and whether OK with an empty value closes the dialog.
    struct Case
    {
        int type;
        bool accepted;
    };
    const Case cases[] = {
        {INPUT_TEXT, true},          {INPUT_PASSWORD, true}, {INPUT_MULTI_LIST, true},
        {INPUT_LIST_AND_TEXT, false}, {INPUT_LIST, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        DialogScript script;
        // A refused OK leaves the dialog open; without the Cancel added below, the script would
        // report it still open after its last action and cancel it itself.
        InputStep& step = script.ExpectInput().PressOk();
        // A refused OK leaves the dialog open: the script's Cancel then ends it.
        if (!c.accepted)
            step.PressCancel();
        // An empty initial value with a list present, so OK has nothing picked or typed to accept.
        auto dialog = Input(c.type, "", Strings({"anna", "bob"}));
        EXPECT_EQ(c.accepted ? wxID_OK : wxID_CANCEL, dialog->ShowModal());
        script.Verify();
        EXPECT_EQ(c.type, step.Shown().type);
        // Neither the accepted nor the refused OK leaves a value or selection behind.
        EXPECT_EQ("", dialog->GetValue());
        EXPECT_TRUE(dialog->GetSelectedStrings().empty());
    }
}

TEST_F(DialogsTest, EscapeAndCloseBoxCancelEveryType)
{
    // Five types, each closed by Escape and by the close box: ten cases.
    for (int type : {INPUT_TEXT, INPUT_PASSWORD, INPUT_LIST_AND_TEXT, INPUT_LIST, INPUT_MULTI_LIST})
    {
        for (bool escape : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << (escape ? ", Escape" : ", close box"));
            DialogScript script;
            // With a value in place, which OK would accept.
            InputStep& step = script.ExpectInput();
            // A plain list has no text field, so Type would fail there; the list types get the
            // value by a click instead.
            if (type == INPUT_LIST || type == INPUT_MULTI_LIST)
                step.Select("bob");
            else
                step.Type("bob");
            // The conditional is used only for the action it adds.
            escape ? step.PressEscape() : step.PressCloseBox();
            // The dialog starts with "bob" too, so cancelling must win over a value OK would
            // accept.
            EXPECT_EQ(wxID_CANCEL, Input(type, "bob", Strings({"anna", "bob"}))->ShowModal());
        }
    }
}

TEST_F(DialogsTest, TextTypesReturnTheFieldsText)
{
    // One script answers both dialogs in the order they are shown, and Verify at the end checks
    // that both came.
    DialogScript script;
    // Pressing OK untouched shows that the initial text is the value.
    InputStep& initial = script.ExpectInput().PressOk();
    script.ExpectInput().Type("secret").PressOk();

    auto text = Input(INPUT_TEXT, "hello");
    EXPECT_EQ(wxID_OK, text->ShowModal());
    EXPECT_EQ("hello", text->GetValue());
    EXPECT_EQ("hello", initial.Shown().field);
    EXPECT_EQ("Name:", initial.Shown().text);

    // An empty prompt means no label at all, checked below.
    auto password = Input(INPUT_PASSWORD, "", wxArrayString(), "");
    EXPECT_EQ(wxID_OK, password->ShowModal());
    EXPECT_EQ("secret", password->GetValue());
    EXPECT_TRUE(password->GetTextCtrl()->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(0, CountStaticTexts(*password));
    script.Verify();
}

TEST_F(DialogsTest, ListAndTextKeepTextAndHighlightInStep)
{
    // The list highlights the first item equal to the text ignoring case, while the
    // value keeps the text exactly as typed or picked.
    struct Case
    {
        // Case name, list items, initial text, the actions played before the final OK, the
        // expected value, and the expected list highlight.
        const char* name;
        wxArrayString items;
        const char* initial;
        std::function<void(InputStep&)> play;
        const char* value;
        wxArrayString highlighted;
    };
    // In the third case Select(1) clicks "bob", yet the highlight moves to "Bob" at index 0, the
    // first case-insensitive match of the new text.
    const Case cases[] = {
        {"typing BOB selects bob", Strings({"anna", "bob"}), "", [](InputStep& s) { s.Type("BOB"); }, "BOB",
         Strings({"bob"})},
        {"a name not in the list clears the highlight", Strings({"anna", "bob"}), "anna",
         [](InputStep& s) { s.Type("carl"); }, "carl", Strings({})},
        {"picking bob moves the highlight to Bob", Strings({"Bob", "bob"}), "", [](InputStep& s) { s.Select(1); },
         "bob", Strings({"Bob"})},
        {"typing bob highlights Bob", Strings({"Bob", "bob"}), "", [](InputStep& s) { s.Type("bob"); }, "bob",
         Strings({"Bob"})},
        {"a pick after typing replaces the text", Strings({"anna", "bob"}), "",
         [](InputStep& s) { s.Type("x").Select("anna"); }, "anna", Strings({"anna"})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DialogScript script;
        InputStep& step = script.ExpectInput();
        // The case's actions are added first, so the OK added next is the last action.
        c.play(step);
        step.PressOk();
        auto dialog = Input(INPUT_LIST_AND_TEXT, c.initial, c.items);
        EXPECT_EQ(wxID_OK, dialog->ShowModal());
        script.Verify();
        EXPECT_EQ(c.value, dialog->GetValue());
        EXPECT_EQ(c.value, dialog->GetTextCtrl()->GetValue());
        EXPECT_EQ(c.highlighted, dialog->GetSelectedStrings());
    }
}

TEST_F(DialogsTest, InitialTextIsValueAndPreselectionFromTheStart)
{
    // The highlight is "bob" at index 1, the first case-insensitive match, not "Bob" at index 2.
    auto listAndText = Input(INPUT_LIST_AND_TEXT, "BOB", Strings({"anna", "bob", "Bob"}));
    EXPECT_EQ("BOB", listAndText->GetValue());
    EXPECT_EQ(Strings({"bob"}), listAndText->GetSelectedStrings());

    // A plain list shows the preselection, but only the user's own pick is a value.
    auto list = Input(INPUT_LIST, "BOB", Strings({"anna", "bob"}));
    // The preselection from the initial text is shown but is not the value until the user picks.
    EXPECT_EQ("", list->GetValue());
    EXPECT_EQ(Strings({"bob"}), list->GetSelectedStrings());

    auto text = Input(INPUT_TEXT, "BOB", Strings({"anna", "bob"}));
    EXPECT_TRUE(text->GetSelectedStrings().empty());
    EXPECT_EQ(nullptr, text->GetListBox());
}

TEST_F(DialogsTest, ListDoubleClickIsOk)
{
    DialogScript script;
    // A double-click plays a native plain click on the row, then activates it.
    InputStep& pick = script.ExpectInput().DoubleClick("bob");
    auto list = Input(INPUT_LIST, "", Strings({"anna", "bob", "carl"}));
    EXPECT_EQ(wxID_OK, list->ShowModal());
    EXPECT_EQ("bob", list->GetValue());
    EXPECT_EQ(Strings({"anna", "bob", "carl"}), pick.Shown().items);

    // In a multiple list the double-click is a plain click too: it keeps only its item.
    script.ExpectInput().Toggle("anna").DoubleClick("carl");
    auto multi = Input(INPUT_MULTI_LIST, "", Strings({"anna", "bob", "carl"}));
    EXPECT_EQ(wxID_OK, multi->ShowModal());
    EXPECT_EQ(Strings({"carl"}), multi->GetSelectedStrings());
    script.Verify();
}

TEST_F(DialogsTest, MultiListGivesTheSelectionInListOrder)
{
    DialogScript script;
    // With b and d preselected: d off, c on, a on, b off, leaving a and c.
    InputStep& step = script.ExpectInput().Toggle("d").Toggle(2).Toggle("a").Toggle("b").PressOk();
    auto dialog = Input(INPUT_MULTI_LIST, "", Strings({"a", "b", "c", "d"}));
    wxArrayInt preselected;
    preselected.Add(3);
    preselected.Add(1);
    // The preselection is made before ShowModal, so the step's snapshot sees b and d.
    dialog->SelectItems(preselected);
    EXPECT_EQ(wxID_OK, dialog->ShowModal());
    script.Verify();
    EXPECT_EQ(Strings({"b", "d"}), step.Shown().selected);
    // d and b were preselected and toggled off again; c was picked before a.
    EXPECT_EQ(Strings({"a", "c"}), dialog->GetSelectedStrings());
    // A multiple list gives its selection, not a value.
    EXPECT_EQ("", dialog->GetValue());
}

// ---- the script itself ----

TEST_F(DialogsTest, ScriptReportsDialogsItDidNotExpect)
{
    // Each block must raise a non-fatal failure whose message contains the given text; a script
    // with no steps cancels the first dialog.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            InfoDialog dialog(parent, language.get(), font, "Surprise", "", INFO_QUESTION, 0);
            EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
        },
        "unexpected dialog: InfoDialog \"Surprise\"");
    // Steps are numbered from 1 in the order they were added.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.ExpectInfo().PressOk();
            EXPECT_EQ(wxID_CANCEL, Input(INPUT_TEXT)->ShowModal());
        },
        "InfoDialog #1 expected, but InputDialog \"Pick\" came");
}

TEST_F(DialogsTest, ScriptReportsDialogsThatNeverCameOrDidNotEnd)
{
    // Without Verify, the destructor reports the step that never came.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.ExpectInput().PressOk();
        },
        "InputDialog #1 never came");
    // An empty initial value in a plain list makes OK refused, so the dialog is still open after
    // the last action and the script cancels it.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.ExpectInput().PressOk();
            EXPECT_EQ(wxID_CANCEL, Input(INPUT_LIST, "", Strings({"anna"}))->ShowModal());
        },
        "still open after its last action");
    // Cancel ends the dialog while Type is still to come.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogScript script;
            script.ExpectInput().PressCancel().Type("too late");
            EXPECT_EQ(wxID_CANCEL, Input(INPUT_TEXT)->ShowModal());
        },
        "closed by \"press Cancel\" before \"type \"too late\"\"");
}

TEST_F(DialogsTest, ScriptAnswersFileFontAndColourDialogs)
{
    // mkdtemp fills in the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/vexo-dialogs-XXXXXX";
    const wxString dir = mkdtemp(pattern);
    const wxString existing = dir + "/german.ini";
    // The open dialog requires an existing file, and the native chooser reports the path only once
    // it has found the file.
    WriteFile(existing.utf8_string(), "[translations]\n");

    DialogScript script;
    FileStep& open = script.ExpectFile().Choose(existing);
    // A save path need not exist; only its folder must.
    script.ExpectFile().Choose(dir + "/chat.htm");
    script.ExpectFile().Cancel();
    FontStep& fontStep = script.ExpectFont().Choose(wxFont(wxFontInfo(21).FaceName("Monospace")));
    ColourStep& colourStep = script.ExpectColour().Choose(wxColour(1, 2, 3));

    wxFileDialog openDialog(parent, "Select Language", "", "*.ini", "INI files (*.ini)|*.ini",
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(wxID_OK, openDialog.ShowModal());
    EXPECT_EQ(existing, openDialog.GetPath());
    EXPECT_EQ("Select Language", open.Shown().title);
    // The default file name argument is what the step records as filename.
    EXPECT_EQ("*.ini", open.Shown().filename);
    EXPECT_EQ(wxFD_OPEN | wxFD_FILE_MUST_EXIST, open.Shown().style);

    wxFileDialog saveDialog(parent, "Save", "", "vexo.htm", "*.htm", wxFD_SAVE);
    EXPECT_EQ(wxID_OK, saveDialog.ShowModal());
    EXPECT_EQ(dir + "/chat.htm", saveDialog.GetPath());

    // A Cancel step returns wxID_CANCEL at once, without touching the path.
    wxFileDialog cancelled(parent, "Save", "", "vexo.htm", "*.htm", wxFD_SAVE);
    EXPECT_EQ(wxID_CANCEL, cancelled.ShowModal());

    wxFontData fontData;
    fontData.SetInitialFont(font);
    wxFontDialog fontDialog(parent, fontData);
    EXPECT_EQ(wxID_OK, fontDialog.ShowModal());
    // The step sets the chosen font in the dialog's data; only the size is compared.
    EXPECT_EQ(21, fontDialog.GetFontData().GetChosenFont().GetPointSize());
    EXPECT_EQ(font, fontStep.Shown().font);

    wxColourData colourData;
    colourData.SetColour(*wxRED);
    wxColourDialog colourDialog(parent, &colourData);
    EXPECT_EQ(wxID_OK, colourDialog.ShowModal());
    // The chosen colour is pushed into the native widget too, since the dialog copies it back into
    // the data after the modal loop.
    EXPECT_EQ(wxColour(1, 2, 3), colourDialog.GetColourData().GetColour());
    EXPECT_EQ(*wxRED, colourStep.Shown().colour);
    script.Verify();

    // Removes the file before the folder, which must be empty to go.
    wxRemoveFile(existing);
    wxRmdir(dir);
}

// ---- Both dialogs: the size of their content in the chat font ----

namespace
{
// Every control lies inside the client area, none is squeezed below the size it asks
// for now that it is shown, and every text, measured in the chat font, fits the control
// that shows it: the first control that does not, or nothing. A text field is asked
// through GTK: the toolkit reckons its wish from the size the field already has, so it
// would ask for more after every layout.
std::string Misfit(wxDialog& dialog, const wxFont& chat)
{
    // Child rectangles are relative to the client area, so the client rectangle starts at 0,0.
    const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
    wxClientDC dc(&dialog);
    dc.SetFont(chat);
    for (wxWindow* child : dialog.GetChildren())
    {
        const wxRect rect = child->GetRect();
        const wxString where = wxString::Format("%s at %d,%d %dx%d in %dx%d", child->GetClassInfo()->GetClassName(),
                                                rect.x, rect.y, rect.width, rect.height, client.width, client.height);
        // A control reaching past the client area is reported before any size check.
        if (!client.Contains(rect))
            return "outside the client area: " + where.utf8_string();
        wxSize wish;
        // For a text field only the GTK preferred height is asked; its width stays 0, so only the
        // height is checked.
        if (dynamic_cast<wxTextCtrl*>(child) != nullptr)
            gtk_widget_get_preferred_height(child->GetHandle(), &wish.y, nullptr);
        else
        {
            // The cached best size is dropped so the wish reflects the current font and content.
            child->InvalidateBestSize();
            wish = child->GetBestSize();
        }
        if (rect.width < wish.x || rect.height < wish.y)
            return wxString::Format("squeezed below %dx%d: ", wish.x, wish.y).utf8_string() + where.utf8_string();
        auto* control = dynamic_cast<wxControl*>(child);
        // Both kinds are wxControl, so control is not null here; other controls get no text check.
        if (dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxButton*>(child) != nullptr)
        {
            // The label text without mnemonic markers, measured line by line in the chat font.
            const wxSize text = dc.GetMultiLineTextExtent(control->GetLabelText());
            if (text.x > rect.width || text.y > rect.height)
                return wxString::Format("text of %dx%d cut: ", text.x, text.y).utf8_string() + where.utf8_string();
        }
    }
    // An empty result means every control fits.
    return {};
}
} // namespace

TEST_F(DialogsTest, BothDialogsTakeTheSizeOfTheirContentInTheChatFont)
{
    // Two lines, the second longer, so both width and height of the text matter.
    const wxString text = "Vexo 2.1.0.3062\nand a second line, longer than the first";
    const wxArrayString names = Strings({"alice", "bob"});
    // Before the refit, text fields that grow once shown squeezed the button row at
    // 9 points, and at 20 the texts were cut.
    for (int points : {8, 9, 20})
    {
        // Three sizes of the system font stand in for the chat font: 8, 9 and 20 points.
        wxFont chat = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        chat.SetPointSize(points);
        std::vector<std::unique_ptr<wxDialog>> dialogs;
        // Two info modes and five input types: seven dialogs per size.
        for (int mode : {INFO_MESSAGE, INFO_QUESTION})
            dialogs.push_back(std::make_unique<InfoDialog>(parent, language.get(), chat, "t", text, mode, 0));
        for (int type : {INPUT_TEXT, INPUT_PASSWORD, INPUT_LIST_AND_TEXT, INPUT_LIST, INPUT_MULTI_LIST})
            dialogs.push_back(std::make_unique<InputDialog>(parent, language.get(), chat, "t", text,
                                                            type, "bob", names));
        for (size_t i = 0; i < dialogs.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << points << " points, dialog " << i);
            dialogs[i]->Show();
            // Layout can settle over several event-loop turns, so the check is retried until it
            // passes or the wait of 5000 runs out; Misfit is evaluated again for the failure
            // message.
            EXPECT_TRUE(WaitFor([&] { return Misfit(*dialogs[i], chat).empty(); }, 5000))
                << Misfit(*dialogs[i], chat);
            // Hidden again so only one dialog is on screen at a time.
            dialogs[i]->Hide();
        }
    }
}
