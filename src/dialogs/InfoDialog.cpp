/*
 * Builds a modal message or yes/no dialog: a vertical sizer holds an optional text label above a
 * row of buttons whose labels come from the language settings, with English fallbacks. The mode
 * given at construction decides whether one OK button or a Yes and No pair is made. The two
 * handlers turn the button ids into wxID_OK, wxID_YES or wxID_NO for the code that shows the
 * dialog.
 */
#include "dialogs/InfoDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/language_label.h"
#include "dialogs/refit_when_shown.h"

// Yes carries wxID_OK and No wxID_CANCEL so that the toolkit's own cancel handling
// (Escape, the close box) lands on No; the handlers then turn the ids into the
// results the callers test for.
wxBEGIN_EVENT_TABLE(InfoDialog, wxDialog)
    EVT_BUTTON(wxID_OK, InfoDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, InfoDialog::OnNo)
wxEND_EVENT_TABLE()

InfoDialog::InfoDialog(wxWindow* parent, wxConfigBase* language, const wxFont& font,
                       const wxString& title, const wxString& text, int mode, int defaultNo)
    : m_mode(mode)
{
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);

    // Before any control exists, so that every control inherits it.
    SetFont(font);

    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->AddSpacer(6);

    // With an empty text no label is made, and the button row follows the top spacer directly.
    if (!text.empty())
    {
        m_label = new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0);
        m_sizer->Add(m_label, 1, wxLEFT | wxRIGHT | wxEXPAND, 12);
        m_sizer->AddSpacer(3);
    }

    m_buttonSizer = new wxBoxSizer(wxHORIZONTAL);
    // Stretch spacers on both sides of the buttons keep them centred however wide the label makes
    // the dialog.
    m_buttonSizer->AddStretchSpacer(1);
    if (m_mode == INFO_QUESTION)
    {
        m_firstButton = new wxButton(this, wxID_OK, LanguageLabel(language, "translations/yes", "Yes"),
                                     wxDefaultPosition, wxDefaultSize, 0);
        m_secondButton = new wxButton(this, wxID_CANCEL, LanguageLabel(language, "translations/no", "No"),
                                      wxDefaultPosition, wxDefaultSize, 0);
        m_buttonSizer->Add(m_firstButton, 0, wxTOP | wxBOTTOM | wxEXPAND, 12);
        m_buttonSizer->AddSpacer(6);
        m_buttonSizer->Add(m_secondButton, 0, wxTOP | wxBOTTOM | wxEXPAND, 12);
    }
    else
    {
        m_firstButton = new wxButton(this, wxID_OK, LanguageLabel(language, "translations/ok", "OK"),
                                     wxDefaultPosition, wxDefaultSize, 0);
        m_buttonSizer->Add(m_firstButton, 0, wxTOP | wxBOTTOM | wxEXPAND, 12);
    }
    m_buttonSizer->AddStretchSpacer(1);

    // OK or Yes is made the default first; in question mode a defaultNo of 1 hands the default to
    // No, so Enter answers No.
    m_firstButton->SetDefault();
    if (m_mode == INFO_QUESTION && defaultNo == 1)
        m_secondButton->SetDefault();

    m_sizer->Add(m_buttonSizer, 0, wxLEFT | wxRIGHT | wxEXPAND, 12);
    m_sizer->AddSpacer(6);

    SetSizer(m_sizer);
    SetInitialSize(wxDefaultSize);
    SetAutoLayout(true);
    RefitWhenShown(this, wxBOTH);
}

void InfoDialog::OnOk(wxCommandEvent&)
{
    // Question mode reports Yes as wxID_YES, while info mode keeps wxID_OK.
    EndModal(m_mode == INFO_QUESTION ? wxID_YES : wxID_OK);
}

void InfoDialog::OnNo(wxCommandEvent&)
{
    EndModal(wxID_NO);
}
