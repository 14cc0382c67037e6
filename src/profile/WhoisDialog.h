// The profile window: one player's details and per-game statistics from a whois reply.
// Modeless and self-destroying, so the dispatcher opens one with
//   (new WhoisDialog(frame, language, tokens, ownProfile, socket, font))->Show(true);
// and forgets it. On the user's own profile the details are editable and Apply sends
// them to the lobby through the main window's socket.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxBoxSizer;
class wxButton;
class wxChoice;
class wxConfigBase;
class wxFlexGridSizer;
class wxSocketBase;
class wxStaticText;
class wxTextCtrl;

class WhoisDialog : public wxDialog
{
public:
    WhoisDialog(wxWindow* parent, wxConfigBase* language, wxArrayString tokens, bool ownProfile,
                wxSocketBase* socket, wxFont font);

private:
    friend struct WhoisDialogProbe; // tests read the controls through this

    void OnChoiceSelected(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxBoxSizer* m_mainSizer = nullptr;
    wxBoxSizer* m_ageRow = nullptr;
    wxBoxSizer* m_buttonRow = nullptr;
    wxFlexGridSizer* m_personGrid = nullptr;
    wxFlexGridSizer* m_gameGrid = nullptr;
    wxFlexGridSizer* m_statsGrid = nullptr;

    wxStaticText* m_nameLabel = nullptr;
    wxStaticText* m_statusLabel = nullptr;
    wxStaticText* m_emailLabel = nullptr;
    wxStaticText* m_icqLabel = nullptr;
    wxStaticText* m_placeLabel = nullptr;
    wxStaticText* m_ageLabel = nullptr;
    wxStaticText* m_genderLabel = nullptr;
    wxStaticText* m_descriptionLabel = nullptr;
    wxStaticText* m_gameLabel = nullptr;
    wxStaticText* m_lastPlayedLabel = nullptr;
    wxStaticText* m_statisticLabel = nullptr;
    wxStaticText* m_victoriesLabel = nullptr;
    wxStaticText* m_defeatsLabel = nullptr;
    wxStaticText* m_disconnectsLabel = nullptr;
    wxStaticText* m_positionLabel = nullptr;
    wxStaticText* m_rankLabel = nullptr;

    wxTextCtrl* m_nameText = nullptr;
    wxTextCtrl* m_statusText = nullptr;
    wxTextCtrl* m_emailText = nullptr;
    wxTextCtrl* m_icqText = nullptr;
    wxTextCtrl* m_placeText = nullptr;
    wxTextCtrl* m_ageText = nullptr;
    wxTextCtrl* m_descriptionText = nullptr;
    wxTextCtrl* m_lastPlayedText = nullptr;
    wxTextCtrl* m_victoriesText = nullptr;
    wxTextCtrl* m_defeatsText = nullptr;
    wxTextCtrl* m_disconnectsText = nullptr;
    wxTextCtrl* m_positionText = nullptr;
    wxTextCtrl* m_rankText = nullptr;

    wxChoice* m_genderChoice = nullptr;
    wxChoice* m_gameChoice = nullptr;
    wxChoice* m_periodChoice = nullptr;

    wxButton* m_applyButton = nullptr;
    wxButton* m_closeButton = nullptr;

    wxArrayString m_tokens;
    wxSocketBase* m_socket = nullptr;

    wxDECLARE_EVENT_TABLE();
};
