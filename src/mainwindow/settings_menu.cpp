// The Settings menu: automatic login, beep sound, slaps, font. Each switch is stored as
// an entry that exists only while the switch is on.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/ids.h"
#include "mainwindow/path_proposal.h"
#include "text/account_key.h"

void MainFrame::OnAutoLogin(wxCommandEvent&)
{
    // Before any connection attempt there is no account to name.
    if (m_userName.empty())
    {
        m_settingsMenu->Check(ID_AUTO_LOGIN, false);
        return;
    }
    if (m_settingsMenu->IsChecked(ID_AUTO_LOGIN))
        m_config->Write("autologin", EncodeBase64(m_userName, false));
    else
        m_config->DeleteEntry("autologin");
}

void MainFrame::OnSoundOnBeep(wxCommandEvent&)
{
    if (!m_settingsMenu->IsChecked(ID_SOUND_ON_BEEP))
    {
        // The chosen file stays, so ticking again proposes it.
        m_config->DeleteEntry("enablebeep");
        return;
    }

    const wxString pattern = Tr("translations/other/soundfiles", "Sound Files") +
                             " (*.wav)|*.wav|" + Tr("translations/other/allfiles", "All Files") +
                             " (*.*)|*.*";
    const wxString proposal =
        ExpandPercentVariables(m_config->Read("beepsound", DefaultBeepSoundPath()));

    wxFileDialog dialog(this, Tr("translations/menus/settings/soundonbeep", "Play sound on beep"),
                        wxString(), proposal, pattern, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
    {
        m_config->Write("beepsound", dialog.GetPath());
        m_config->Write("enablebeep", true);
    }
    else
    {
        m_settingsMenu->Check(ID_SOUND_ON_BEEP, false);
    }
}

void MainFrame::OnDisableSlaps(wxCommandEvent&)
{
    m_config->DeleteEntry("disableslaps");
    if (m_settingsMenu->IsChecked(ID_DISABLE_SLAPS))
        m_config->Write("disableslaps", true);
}

void MainFrame::OnChangeFont(wxCommandEvent&)
{
    wxFontDialog dialog(this, wxFontData(m_fontData));
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk())
        return;

    m_fontData = dialog.GetFontData();
    // The chat font keeps face and size only: the chat is never bold or italic.
    wxFont chatFont = chosen;
    chatFont.SetWeight(wxFONTWEIGHT_NORMAL);
    chatFont.SetStyle(wxFONTSTYLE_NORMAL);
    m_fontData.SetChosenFont(chatFont);

    // The chat view takes the font line by line, so earlier lines keep theirs; the
    // hidden ignored list is never seen.
    m_channelChoice->SetFont(chatFont);
    m_userList->SetFont(chatFont);
    m_inputLine->SetFont(chatFont);
    m_whisperBox->SetFont(chatFont);

    // Whatever equals the system font is not stored, so the next start follows the
    // system font; face and size are decided on their own.
    const wxFont systemFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (chosen.GetFaceName() == systemFont.GetFaceName())
        m_config->DeleteEntry("layout/fontface");
    else
        m_config->Write("layout/fontface", chosen.GetFaceName());
    if (chosen.GetPointSize() == systemFont.GetPointSize())
        m_config->DeleteEntry("layout/fontsize");
    else
        m_config->Write("layout/fontsize", static_cast<long>(chosen.GetPointSize()));

    m_fontData.SetInitialFont(chatFont);
    m_topSizer->Layout();
    m_inputLine->SetFocus();
}
