#include "dialog_script.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include <cxxabi.h>
#include <dlfcn.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "dialogs/InfoDialog.h"
#include "dialogs/InputDialog.h"
#include "support/sanitizer_slowdown.h"

#ifndef __WXGTK__
#error "the dialog script plays the user through the GTK widgets"
#endif

namespace
{
std::string Describe(wxDialog& dialog)
{
    const char* mangled = typeid(dialog).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : mangled;
    std::free(readable);
    return name + " \"" + dialog.GetTitle().utf8_string() + "\"";
}

std::string DescribeItem(const InputStep::Item& item)
{
    return item.index >= 0 ? "item " + std::to_string(item.index) : "item \"" + item.text.utf8_string() + "\"";
}

void SnapshotCommon(wxDialog& dialog, ShownDialog& shown)
{
    shown.title = dialog.GetTitle();
    shown.font = dialog.GetFont();
    bool textSeen = false;
    // dynamic_cast rather than the toolkit's wxDynamicCast, which casts the pointer to
    // the asked type before it asks the window what it is.
    for (wxWindow* child : dialog.GetChildren())
    {
        if (auto* button = dynamic_cast<wxButton*>(child))
            shown.buttons.Add(button->GetLabel());
        else if (auto* label = dynamic_cast<wxStaticText*>(child); label != nullptr && !textSeen)
        {
            shown.text = label->GetLabel();
            textSeen = true;
        }
    }
}

// A click on a list goes through the native list, so that the native widget decides
// whether the selection changed and the toolkit's own signal handlers decide which
// events the dialog gets (the toolkit drops a repeated report of the same item, and
// counts its own programmatic selections as reported). GTK's development headers are
// not part of the build; the toolkit's library has GTK loaded, so the few entry points
// needed are looked up at run time.
class NativeList
{
public:
    explicit NativeList(wxListBox& list) : m_list(list) {}

    // A plain click: the item becomes the selection, the only one in a multiple list.
    void Click(int index)
    {
        Path path(index);
        Gtk<void (*)(void*, void*, void*, int)>("gtk_tree_view_set_cursor")(TreeView(), path.get(), nullptr, 0);
    }

    // A control-click in a multiple list.
    void Toggle(int index)
    {
        Path path(index);
        void* selection = Gtk<void* (*)(void*)>("gtk_tree_view_get_selection")(TreeView());
        const char* name = m_list.IsSelected(index) ? "gtk_tree_selection_unselect_path"
                                                    : "gtk_tree_selection_select_path";
        Gtk<void (*)(void*, void*)>(name)(selection, path.get());
    }

    // The second click of a double-click.
    void Activate(int index)
    {
        Path path(index);
        void* column = Gtk<void* (*)(void*, int)>("gtk_tree_view_get_column")(TreeView(), 0);
        Gtk<void (*)(void*, void*, void*)>("gtk_tree_view_row_activated")(TreeView(), path.get(), column);
    }

private:
    template <class Function>
    static Function Gtk(const char* name)
    {
        void* symbol = dlsym(RTLD_DEFAULT, name);
        if (symbol == nullptr)
        {
            std::fprintf(stderr, "GTK has no %s\n", name);
            std::abort();
        }
        return reinterpret_cast<Function>(symbol);
    }

    struct PathFree
    {
        void operator()(void* path) const { Gtk<void (*)(void*)>("gtk_tree_path_free")(path); }
    };
    struct Path : std::unique_ptr<void, PathFree>
    {
        explicit Path(int index)
            : std::unique_ptr<void, PathFree>(Gtk<void* (*)(const char*)>("gtk_tree_path_new_from_string")(
                  std::to_string(index).c_str()))
        {
        }
    };

    void* TreeView() const { return m_list.m_treeview; }

    wxListBox& m_list;
};

// The native colour dialog copies its own widget's colour into the data after the
// modal loop, also when a hook answered it; the chosen colour must be in the widget.
struct ColourDialogAccess : wxColourDialog
{
    using wxColourDialog::ColourDataToDialog;
};
} // namespace

std::string DialogStep::Name() const
{
    return std::string(Kind()) + " #" + std::to_string(m_number);
}

// ---- dialogs of ours: shown, then driven from inside their modal loop ----

int ActedStep::Answer(wxDialog& dialog)
{
    Snapshot(dialog);
    dialog.CallAfter([this, &dialog] { Play(dialog, 0); });
    return wxID_NONE;
}

// One action per turn of the event loop, so that whatever the toolkit does in reply
// to one action happens before the next, as with a user.
void ActedStep::Play(wxDialog& dialog, size_t next)
{
    // Not before the modal loop has started, and not while another dialog is open over
    // this one: a user cannot click a dialog that a later one covers.
    if ((next == 0 && !dialog.IsModal()) || m_script->Covered(dialog))
    {
        dialog.CallAfter([this, &dialog, next] { Play(dialog, next); });
        return;
    }
    if (next < m_actions.size())
    {
        m_actions[next].second(dialog);
        if (!dialog.IsModal())
        {
            if (next + 1 < m_actions.size())
                ADD_FAILURE() << Name() << " closed by \"" << m_actions[next].first << "\" before \""
                              << m_actions[next + 1].first << "\"";
            return;
        }
        if (next + 1 < m_actions.size())
        {
            dialog.CallAfter([this, &dialog, next] { Play(dialog, next + 1); });
            return;
        }
    }
    ADD_FAILURE() << Name() << " still open after its last action; cancelled";
    dialog.EndModal(wxID_CANCEL);
}

void ActedStep::Click(int id, const char* what)
{
    Add(std::string("press ") + what, [this, id, what](wxDialog& dialog) {
        auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
        if (button == nullptr || !button->IsShown() || !button->IsEnabled())
        {
            ADD_FAILURE() << Name() << " has no usable " << what << " button";
            return;
        }
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->HandleWindowEvent(click);
    });
}

void ActedStep::AddEscape()
{
    Add("press Escape", [](wxDialog& dialog) {
        // Key presses reach the focused control first and go up to the dialog.
        wxWindow* target = wxWindow::FindFocus();
        if (target == nullptr || wxGetTopLevelParent(target) != &dialog)
            target = &dialog;
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(target);
        key.ResumePropagation(wxEVENT_PROPAGATE_MAX);
        target->HandleWindowEvent(key);
    });
}

void ActedStep::AddCloseBox()
{
    // The window manager's close request reaches the dialog as Close().
    Add("press the close box", [](wxDialog& dialog) { dialog.Close(); });
}

bool InfoStep::Fits(wxDialog& dialog) const
{
    return dynamic_cast<InfoDialog*>(&dialog) != nullptr;
}

void InfoStep::Snapshot(wxDialog& dialog)
{
    SnapshotCommon(dialog, m_shown);
    m_shown.type = dialog.FindWindow(wxID_CANCEL) != nullptr ? INFO_QUESTION : INFO_MESSAGE;
}

bool InputStep::Fits(wxDialog& dialog) const
{
    return dynamic_cast<InputDialog*>(&dialog) != nullptr;
}

void InputStep::Snapshot(wxDialog& dialog)
{
    auto& input = static_cast<InputDialog&>(dialog);
    SnapshotCommon(dialog, m_shown);
    wxListBox* list = input.GetListBox();
    wxTextCtrl* text = input.GetTextCtrl();
    if (list != nullptr)
    {
        m_shown.items = list->GetStrings();
        m_shown.selected = input.GetSelectedStrings();
    }
    if (text != nullptr)
        m_shown.field = text->GetValue();
    if (list != nullptr && text != nullptr)
        m_shown.type = INPUT_LIST_AND_TEXT;
    else if (list != nullptr)
        m_shown.type = list->HasFlag(wxLB_EXTENDED) ? INPUT_MULTI_LIST : INPUT_LIST;
    else if (text != nullptr)
        m_shown.type = text->HasFlag(wxTE_PASSWORD) ? INPUT_PASSWORD : INPUT_TEXT;
}

InputStep& InputStep::Type(const wxString& value)
{
    Add("type \"" + value.utf8_string() + "\"", [this, value](wxDialog& dialog) {
        wxTextCtrl* text = static_cast<InputDialog&>(dialog).GetTextCtrl();
        if (text == nullptr)
        {
            ADD_FAILURE() << Name() << " has no text field to type into";
            return;
        }
        text->SetValue(value);
    });
    return *this;
}

namespace
{
wxListBox* ListOf(wxDialog& dialog, const std::string& step)
{
    wxListBox* list = static_cast<InputDialog&>(dialog).GetListBox();
    if (list == nullptr)
        ADD_FAILURE() << step << " has no list";
    return list;
}

int Resolve(wxListBox& list, const InputStep::Item& item, const std::string& step)
{
    const int index = item.index >= 0 ? item.index : list.FindString(item.text, true);
    if (index < 0 || index >= static_cast<int>(list.GetCount()))
    {
        ADD_FAILURE() << step << " has no " << DescribeItem(item);
        return wxNOT_FOUND;
    }
    return index;
}

bool ClickItem(wxDialog& dialog, const InputStep::Item& item, const std::string& step, int* clicked)
{
    wxListBox* list = ListOf(dialog, step);
    const int index = list != nullptr ? Resolve(*list, item, step) : wxNOT_FOUND;
    if (index == wxNOT_FOUND)
        return false;
    NativeList(*list).Click(index);
    *clicked = index;
    return true;
}
} // namespace

InputStep& InputStep::Select(const Item& item)
{
    Add("select " + DescribeItem(item), [this, item](wxDialog& dialog) {
        int index = 0;
        ClickItem(dialog, item, Name(), &index);
    });
    return *this;
}

InputStep& InputStep::Toggle(const Item& item)
{
    Add("toggle " + DescribeItem(item), [this, item](wxDialog& dialog) {
        wxListBox* list = ListOf(dialog, Name());
        if (list == nullptr)
            return;
        if (!list->HasMultipleSelection())
        {
            ADD_FAILURE() << Name() << ": only a multiple list toggles items";
            return;
        }
        const int index = Resolve(*list, item, Name());
        if (index == wxNOT_FOUND)
            return;
        NativeList(*list).Toggle(index);
    });
    return *this;
}

InputStep& InputStep::DoubleClick(const Item& item)
{
    Add("double-click " + DescribeItem(item), [this, item](wxDialog& dialog) {
        int index = 0;
        if (ClickItem(dialog, item, Name(), &index))
            NativeList(*static_cast<InputDialog&>(dialog).GetListBox()).Activate(index);
    });
    return *this;
}

// ---- the toolkit's own dialogs: answered without being shown ----

bool FileStep::Fits(wxDialog& dialog) const
{
    return dynamic_cast<wxFileDialog*>(&dialog) != nullptr;
}

int FileStep::Answer(wxDialog& dialog)
{
    auto& files = static_cast<wxFileDialog&>(dialog);
    m_shown.title = files.GetMessage();
    m_shown.directory = files.GetDirectory();
    m_shown.filename = files.GetFilename();
    m_shown.wildcard = files.GetWildcard();
    m_shown.style = files.GetWindowStyle();
    if (m_result != wxID_OK)
        return m_result;

    wxFileName wanted(m_path);
    wanted.MakeAbsolute();
    const wxString path = wanted.GetFullPath();
    files.SetPath(path);
    // The native chooser reads folders in the background and reports the path only
    // once it has found the file there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5) * kSanitizerSlowdown;
    while (files.GetPath() != path)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ADD_FAILURE() << Name() << " cannot take the path " << path.utf8_string()
                          << " (it reports \"" << files.GetPath().utf8_string() << "\"); cancelled";
            return wxID_CANCEL;
        }
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    return wxID_OK;
}

bool FontStep::Fits(wxDialog& dialog) const
{
    return dynamic_cast<wxFontDialog*>(&dialog) != nullptr;
}

int FontStep::Answer(wxDialog& dialog)
{
    wxFontData& data = static_cast<wxFontDialog&>(dialog).GetFontData();
    m_shown.font = data.GetInitialFont();
    if (m_result == wxID_OK)
        data.SetChosenFont(m_font);
    return m_result;
}

bool ColourStep::Fits(wxDialog& dialog) const
{
    return dynamic_cast<wxColourDialog*>(&dialog) != nullptr;
}

int ColourStep::Answer(wxDialog& dialog)
{
    auto& colours = static_cast<wxColourDialog&>(dialog);
    m_shown.colour = colours.GetColourData().GetColour();
    if (m_result == wxID_OK)
    {
        colours.GetColourData().SetColour(m_colour);
        (colours.*(&ColourDialogAccess::ColourDataToDialog))();
    }
    return m_result;
}

// ---- the script ----

namespace
{
int g_liveScripts = 0;

// Without a live script nobody would answer a modal dialog, and the test run would
// wait for a user forever: fail the test and cancel the dialog instead.
class UnscriptedDialogGuard : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (g_liveScripts > 0)
            return wxID_NONE;
        ADD_FAILURE() << "a dialog came with no DialogScript to answer it: " << Describe(*dialog)
                      << "; cancelled";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};
} // namespace

void InstallUnscriptedDialogGuard()
{
    static UnscriptedDialogGuard guard;
    guard.Register();
}

DialogScript::DialogScript()
{
    ++g_liveScripts;
    Register();
}

DialogScript::~DialogScript()
{
    --g_liveScripts;
    Verify();
}

void DialogScript::Verify()
{
    for (size_t i = std::max(m_next, m_reported); i < m_steps.size(); ++i)
        ADD_FAILURE() << m_steps[i]->Name() << " never came";
    m_reported = m_steps.size();
}

int DialogScript::Enter(wxDialog* dialog)
{
    if (m_next >= m_steps.size())
    {
        ADD_FAILURE() << "unexpected dialog: " << Describe(*dialog) << "; cancelled";
        return wxID_CANCEL;
    }
    DialogStep& step = *m_steps[m_next++];
    if (!step.Fits(*dialog))
    {
        ADD_FAILURE() << step.Name() << " expected, but " << Describe(*dialog) << " came; cancelled";
        return wxID_CANCEL;
    }
    step.m_came = true;
    const int result = step.Answer(*dialog);
    if (result != wxID_NONE)
        step.m_shown.result = result;
    else
        m_shown.emplace_back(dialog, &step);
    return result;
}

bool DialogScript::Covered(const wxDialog& dialog) const
{
    return !m_shown.empty() && m_shown.back().first != &dialog;
}

void DialogScript::Exit(wxDialog* dialog)
{
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
    {
        if (it->first == dialog)
        {
            it->second->m_shown.result = dialog->GetReturnCode();
            m_shown.erase(it);
            return;
        }
    }
}
