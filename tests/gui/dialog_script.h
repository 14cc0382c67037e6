// Answers the modal dialogs that a test causes, from a script of the dialogs it
// expects, in the order they come.
//
//   DialogScript script;
//   InputStep& account = script.ExpectInput().Select("bob").PressOk();
//   script.ExpectInput().Type("secret").PressOk();
//   ClickMenu(ID_LOGIN_AS);
//   script.Verify();
//   EXPECT_EQ("Login as...", account.Shown().title);
//   EXPECT_EQ(wxID_OK, account.Shown().result);
//
// Steps and their actions (each returns the step, so they chain):
//   ExpectInfo()    PressOk() (the OK or Yes button, id wxID_OK), PressYes(), PressNo(),
//                   PressEscape(), PressCloseBox()
//   ExpectInput()   Type(text), Select(item), Toggle(item), DoubleClick(item),
//                   PressOk(), PressCancel(), PressEscape(), PressCloseBox()
//                   An item is an index or a text (the first item with exactly that text).
//                   Select is a plain click: in a multiple list it leaves only that item
//                   selected; Toggle is a control-click there, adding or removing one item.
//   ExpectFile()    Choose(path) or Cancel() (the default)
//   ExpectFont()    Choose(font) or Cancel() (the default)
//   ExpectColour()  Choose(colour) or Cancel() (the default)
// Every step's Shown() tells what its dialog showed when it came, and what ShowModal
// returned.
//
// InfoDialog and InputDialog are really shown: the actions run one by one as user events
// inside the dialog's own modal loop, so the dialog's handlers decide the result (an OK
// that the dialog refuses leaves it open for the next action; a dialog that a later one
// covers waits until that one is closed). The script must end the dialog with its last
// action: a dialog closed before its last action fails the test, and so does one still
// open after it, which is then cancelled so the test goes on.
// List clicks go through the native GTK list, so the toolkit's own signal handling
// decides which selection events the dialog gets (wxGTK only).
// File, font and colour dialogs are answered without being shown; a file dialog must be
// able to take the path (an existing file to open, an existing folder to save in).
//
// Any dialog the script does not expect fails the test and returns wxID_CANCEL; a
// scripted dialog that never came fails the test at Verify() or, without it, when the
// script goes out of scope.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/defs.h>
#include <wx/font.h>
#include <wx/modalhook.h>
#include <wx/string.h>

class wxDialog;
class DialogScript;

// What a dialog showed when it came, and how it ended.
struct ShownDialog
{
    wxString title;         // the caption; a file dialog's message
    wxString text;          // InfoDialog's text, InputDialog's prompt
    int type = -1;          // INFO_MESSAGE, INFO_QUESTION or one of the INPUT_ types
    wxArrayString buttons;  // button labels, in keyboard order
    wxString field;         // InputDialog's text field
    wxArrayString items;    // InputDialog's list
    wxArrayString selected; // the list items selected when the dialog came
    wxFont font;            // the dialog's font; a font dialog's initial font
    wxColour colour;        // a colour dialog's initial colour
    wxString directory;     // a file dialog's default directory, file name, pattern and style
    wxString filename;
    wxString wildcard;
    long style = 0;
    int result = wxID_NONE; // what ShowModal returned
};

class DialogStep
{
public:
    virtual ~DialogStep() = default;
    const ShownDialog& Shown() const { return m_shown; }
    bool Came() const { return m_came; }

protected:
    friend class DialogScript;
    virtual const char* Kind() const = 0;
    virtual bool Fits(wxDialog& dialog) const = 0;
    // The result for ShowModal to return at once, or wxID_NONE to let the dialog show.
    virtual int Answer(wxDialog& dialog) = 0;
    std::string Name() const;

    ShownDialog m_shown;
    bool m_came = false;
    int m_number = 0;
    DialogScript* m_script = nullptr;
};

// A dialog of ours, shown for real and driven by user events in its modal loop.
class ActedStep : public DialogStep
{
protected:
    using Action = std::function<void(wxDialog&)>;
    void Add(std::string what, Action action) { m_actions.emplace_back(std::move(what), std::move(action)); }
    void Click(int id, const char* what);
    void AddEscape();
    void AddCloseBox();
    int Answer(wxDialog& dialog) override;
    virtual void Snapshot(wxDialog& dialog) = 0;

private:
    void Play(wxDialog& dialog, size_t next);
    std::vector<std::pair<std::string, Action>> m_actions;
};

class InfoStep : public ActedStep
{
public:
    InfoStep& PressOk() { Click(wxID_OK, "OK"); return *this; }
    InfoStep& PressYes() { Click(wxID_OK, "Yes"); return *this; }
    InfoStep& PressNo() { Click(wxID_CANCEL, "No"); return *this; }
    InfoStep& PressEscape() { AddEscape(); return *this; }
    InfoStep& PressCloseBox() { AddCloseBox(); return *this; }

protected:
    const char* Kind() const override { return "InfoDialog"; }
    bool Fits(wxDialog& dialog) const override;
    void Snapshot(wxDialog& dialog) override;
};

class InputStep : public ActedStep
{
public:
    struct Item
    {
        Item(int i) : index(i) {}
        Item(const char* t) : text(t) {}
        Item(const wxString& t) : text(t) {}
        int index = -1;
        wxString text;
    };
    InputStep& Type(const wxString& text);
    InputStep& Select(const Item& item);
    InputStep& Toggle(const Item& item);
    InputStep& DoubleClick(const Item& item);
    InputStep& PressOk() { Click(wxID_OK, "OK"); return *this; }
    InputStep& PressCancel() { Click(wxID_CANCEL, "Cancel"); return *this; }
    InputStep& PressEscape() { AddEscape(); return *this; }
    InputStep& PressCloseBox() { AddCloseBox(); return *this; }

protected:
    const char* Kind() const override { return "InputDialog"; }
    bool Fits(wxDialog& dialog) const override;
    void Snapshot(wxDialog& dialog) override;
};

class FileStep : public DialogStep
{
public:
    FileStep& Choose(const wxString& path) { m_path = path; m_result = wxID_OK; return *this; }
    FileStep& Cancel() { m_result = wxID_CANCEL; return *this; }

protected:
    const char* Kind() const override { return "wxFileDialog"; }
    bool Fits(wxDialog& dialog) const override;
    int Answer(wxDialog& dialog) override;

private:
    wxString m_path;
    int m_result = wxID_CANCEL;
};

class FontStep : public DialogStep
{
public:
    FontStep& Choose(const wxFont& font) { m_font = font; m_result = wxID_OK; return *this; }
    FontStep& Cancel() { m_result = wxID_CANCEL; return *this; }

protected:
    const char* Kind() const override { return "wxFontDialog"; }
    bool Fits(wxDialog& dialog) const override;
    int Answer(wxDialog& dialog) override;

private:
    wxFont m_font;
    int m_result = wxID_CANCEL;
};

class ColourStep : public DialogStep
{
public:
    ColourStep& Choose(const wxColour& colour) { m_colour = colour; m_result = wxID_OK; return *this; }
    ColourStep& Cancel() { m_result = wxID_CANCEL; return *this; }

protected:
    const char* Kind() const override { return "wxColourDialog"; }
    bool Fits(wxDialog& dialog) const override;
    int Answer(wxDialog& dialog) override;

private:
    wxColour m_colour;
    int m_result = wxID_CANCEL;
};

class DialogScript : public wxModalDialogHook
{
public:
    DialogScript();
    ~DialogScript() override;
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    InfoStep& ExpectInfo() { return Add<InfoStep>(); }
    InputStep& ExpectInput() { return Add<InputStep>(); }
    FileStep& ExpectFile() { return Add<FileStep>(); }
    FontStep& ExpectFont() { return Add<FontStep>(); }
    ColourStep& ExpectColour() { return Add<ColourStep>(); }

    // Fails the test for every scripted dialog that has not come yet.
    void Verify();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    template <class Step>
    Step& Add()
    {
        m_steps.push_back(std::make_unique<Step>());
        m_steps.back()->m_number = static_cast<int>(m_steps.size());
        m_steps.back()->m_script = this;
        return static_cast<Step&>(*m_steps.back());
    }

    friend class ActedStep;
    // Whether a dialog shown later is still open over this one.
    bool Covered(const wxDialog& dialog) const;

    std::vector<std::unique_ptr<DialogStep>> m_steps; // by pointer: the steps handed out stay put
    size_t m_next = 0;
    size_t m_reported = 0;
    std::vector<std::pair<wxDialog*, DialogStep*>> m_shown;
};

// Registers, once for the test program, a hook that fails the test and cancels any modal
// dialog that comes while no DialogScript is alive, so that a forgotten script cannot hang
// the run.
void InstallUnscriptedDialogGuard();
