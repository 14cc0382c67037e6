#include "dialogs/InputDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/language_label.h"
#include "dialogs/refit_when_shown.h"

namespace
{
bool IsListType(int type)
{
    return type == INPUT_LIST_AND_TEXT || type == INPUT_LIST || type == INPUT_MULTI_LIST;
}

bool HasTextField(int type)
{
    return type == INPUT_TEXT || type == INPUT_PASSWORD || type == INPUT_LIST_AND_TEXT;
}

// A name picked from a list has to be something; a free text or a set of choices may be empty.
bool RefusesEmptyValue(int type)
{
    return type == INPUT_LIST_AND_TEXT || type == INPUT_LIST;
}

// Marks the first item equal to the text ignoring case, or nothing. The list sends
// no selection event for this, so the text field is not written back.
void HighlightFirstMatch(wxListBox* list, const wxString& text)
{
    const int found = list->FindString(text, false);
    if (found != wxNOT_FOUND)
        list->SetSelection(found);
    else
        list->DeselectAll();
}
} // namespace

// Cancel carries wxID_CANCEL so that Escape and the close box, which the toolkit
// turns into a click on that id, end the dialog exactly like the button.
wxBEGIN_EVENT_TABLE(InputDialog, wxDialog)
    EVT_TEXT(wxID_ANY, InputDialog::OnTextChanged)
    EVT_LISTBOX(wxID_ANY, InputDialog::OnListSelected)
    EVT_LISTBOX_DCLICK(wxID_ANY, InputDialog::OnOk)
    EVT_BUTTON(wxID_OK, InputDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, InputDialog::OnCancel)
wxEND_EVENT_TABLE()

InputDialog::InputDialog(wxWindow* parent, wxConfigBase* language, const wxFont& font,
                         const wxString& title, const wxString& prompt, int type,
                         const wxString& initial, const wxArrayString& choices)
    : m_type(type)
{
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);

    // Before any control exists, so that every control inherits it.
    SetFont(font);

    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->AddSpacer(6);

    if (!prompt.empty())
    {
        m_label = new wxStaticText(this, wxID_ANY, prompt, wxDefaultPosition, wxDefaultSize, 0);
        m_sizer->Add(m_label, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
        m_sizer->AddSpacer(3);
    }

    if (IsListType(m_type))
    {
        m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(120, -1), choices,
                               m_type == INPUT_MULTI_LIST ? wxLB_EXTENDED : 0);
        const int found = m_list->FindString(initial, false);
        if (found != wxNOT_FOUND)
            m_list->SetSelection(found);
        m_sizer->Add(m_list, 1, wxLEFT | wxRIGHT | wxEXPAND, 12);
        m_sizer->AddSpacer(3);
    }

    if (HasTextField(m_type))
    {
        m_text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(120, -1),
                                m_type == INPUT_PASSWORD ? wxTE_PASSWORD : 0);
        // Sends the text event at once: OnTextChanged takes the initial text as the value.
        m_text->SetValue(initial);
        m_sizer->Add(m_text, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
        m_sizer->AddSpacer(3);
    }

    m_okButton = new wxButton(this, wxID_OK, LanguageLabel(language, "translations/ok", "OK"),
                              wxDefaultPosition, wxDefaultSize, 0);
    m_cancelButton = new wxButton(this, wxID_CANCEL, LanguageLabel(language, "translations/cancel", "Cancel"),
                                  wxDefaultPosition, wxDefaultSize, 0);

    m_buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    m_buttonSizer->Add(m_cancelButton, 1, wxALL | wxEXPAND, 0);
    m_buttonSizer->AddSpacer(6);
    m_buttonSizer->Add(m_okButton, 1, wxALL | wxEXPAND, 0);

    m_okButton->SetDefault();

    m_sizer->Add(m_buttonSizer, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
    m_sizer->AddSpacer(6);

    if (m_list != nullptr)
        m_list->SetFocus();
    else if (m_text != nullptr)
        m_text->SetFocus();

    SetSizer(m_sizer);
    SetAutoLayout(true);
    SetInitialSize(wxDefaultSize);
    RefitWhenShown(this, wxBOTH);
}

wxString InputDialog::GetValue() const
{
    return m_value;
}

wxArrayString InputDialog::GetSelectedStrings() const
{
    wxArrayString selected;
    if (m_list == nullptr)
        return selected;
    wxArrayInt indices;
    m_list->GetSelections(indices);
    // The toolkit does not promise an order; the callers want the list's own.
    std::sort(indices.begin(), indices.end());
    for (int index : indices)
        selected.Add(m_list->GetString(index));
    return selected;
}

void InputDialog::SelectItems(const wxArrayInt& indices)
{
    if (m_list == nullptr)
        return;
    for (int index : indices)
        m_list->SetSelection(index);
}

void InputDialog::OnTextChanged(wxCommandEvent&)
{
    if (m_text == nullptr)
        return;
    m_value = m_text->GetValue();
    if (m_list != nullptr)
        HighlightFirstMatch(m_list, m_value);
}

void InputDialog::OnListSelected(wxCommandEvent&)
{
    if (m_list == nullptr)
        return;
    // A multiple list has no single selection: its value stays empty, and the
    // callers read GetSelectedStrings instead.
    m_value = m_type == INPUT_MULTI_LIST ? wxString() : m_list->GetStringSelection();
    if (m_type == INPUT_LIST_AND_TEXT)
        m_text->SetValue(m_value);
}

void InputDialog::OnOk(wxCommandEvent&)
{
    if (RefusesEmptyValue(m_type) && m_value.empty())
        return;
    EndModal(wxID_OK);
}

void InputDialog::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}
