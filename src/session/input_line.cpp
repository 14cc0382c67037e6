// Enter in the input line: chat, whispers and typed commands.
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "dialogs/InputDialog.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ids.h"
#include "session/account_settings.h"
#include "session/selected_users.h"
#include "session/typed_commands.h"

void MainFrame::OnInputEnter(wxCommandEvent&)
{
    // A frozen view would hide the answer to what is sent, so the line waits.
    if (m_viewMenu->IsChecked(ID_FREEZE_CHAT))
        return;
    if (m_inputLine->GetValue().empty() || !m_socket->IsConnected())
    {
        m_inputLine->Clear();
        return;
    }

    const wxString text = CleanTypedLine(m_inputLine->GetLineText(0));
    const TypedLine typed = ClassifyTypedLine(text);
    switch (typed.kind)
    {
    case TypedKind::Slap:
    {
        // Refused slaps keep the line, so the user can send it once slaps are allowed.
        if (m_settingsMenu->IsChecked(ID_DISABLE_SLAPS))
            return;
        InputDialog dialog(this, m_language, m_fontData.GetChosenFont(), Tr("translations/menus/user/slap", "Slap..."),
                           Tr("translations/dialogtext/enterslap", "Please enter slap text"), INPUT_TEXT, wxString(),
                           wxArrayString());
        if (dialog.ShowModal() == wxID_OK && !dialog.GetValue().empty())
            SendCommand(SlapCommand(typed.name, dialog.GetValue()));
        break;
    }
    case TypedKind::Ignore:
        IgnoreUser(typed.name);
        break;
    case TypedKind::Unignore:
        UnignoreUser(typed.name);
        break;
    case TypedKind::Raw:
        SendCommand(text);
        break;
    case TypedKind::Plain:
        if (m_whisperBox->GetValue())
        {
            for (const wxString& user : SelectedUsers(*m_userList))
                SendCommand(WhisperCommand(user, text));
        }
        else
        {
            SendCommand(ChannelMessageCommand(ChatColourOf(*m_config, *m_language, m_userName), text));
        }
        break;
    }
    m_inputLine->Clear();
}
