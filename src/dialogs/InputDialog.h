// The program's modal input: a text, a password, a choice from a list with or
// without a text field, or several choices from a list; always Cancel and OK.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/string.h>

class wxBoxSizer;
class wxButton;
class wxConfigBase;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

constexpr int INPUT_TEXT = 0;
constexpr int INPUT_PASSWORD = 1;
constexpr int INPUT_LIST_AND_TEXT = 2;
constexpr int INPUT_LIST = 3;
constexpr int INPUT_MULTI_LIST = 4;

class InputDialog : public wxDialog
{
public:
    // initial is both the text field's first text and the list item to preselect.
    InputDialog(wxWindow* parent, wxConfigBase* language, const wxFont& font, const wxString& title,
                const wxString& prompt, int type, const wxString& initial, const wxArrayString& choices);

    wxString GetValue() const;
    // The selected items in list order, whatever order they were picked in.
    wxArrayString GetSelectedStrings() const;
    // Adds each item to the selection in a multiple list; call before ShowModal.
    void SelectItems(const wxArrayInt& indices);

    // For the tests that play the user's part; null where the type has no such control.
    wxTextCtrl* GetTextCtrl() const { return m_text; }
    wxListBox* GetListBox() const { return m_list; }

    void OnTextChanged(wxCommandEvent& event);
    void OnListSelected(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

private:
    wxBoxSizer* m_sizer = nullptr;
    wxBoxSizer* m_buttonSizer = nullptr;
    wxStaticText* m_label = nullptr;
    wxListBox* m_list = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxString m_value;
    int m_type;

    wxDECLARE_EVENT_TABLE();
};
