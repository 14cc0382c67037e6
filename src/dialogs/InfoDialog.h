// The program's modal message box: a text with OK, or a question with Yes and No.
#pragma once

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/string.h>

class wxBoxSizer;
class wxButton;
class wxConfigBase;
class wxStaticText;

constexpr int INFO_MESSAGE = 0;
constexpr int INFO_QUESTION = 1;

class InfoDialog : public wxDialog
{
public:
    // defaultNo 1 makes No the default button of a question; a message ignores it.
    InfoDialog(wxWindow* parent, wxConfigBase* language, const wxFont& font, const wxString& title,
               const wxString& text, int mode, int defaultNo);

    void OnOk(wxCommandEvent& event);
    void OnNo(wxCommandEvent& event);

private:
    wxBoxSizer* m_sizer = nullptr;
    wxBoxSizer* m_buttonSizer = nullptr;
    wxStaticText* m_label = nullptr;
    wxButton* m_firstButton = nullptr;
    wxButton* m_secondButton = nullptr;
    int m_mode;

    wxDECLARE_EVENT_TABLE();
};
