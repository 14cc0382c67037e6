// The session menu: Login as, Logout, Exit.
#include <wx/fileconf.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "dialogs/InputDialog.h"
#include "mainwindow/MainFrame.h"
#include "session/chat_templates.h"
#include "session/account_settings.h"


// Asks for an account, uses its stored password when one is usable or else asks for it, and only
// then leaves any open session and connects. Cancelling either dialog leaves the current
// connection untouched.
void MainFrame::OnLoginAs(wxCommandEvent&)
{
    const wxString title = Tr("translations/menus/vexo/loginas", "Login as...");
    InputDialog account(this, m_language, m_fontData.GetChosenFont(), title,
                        Tr("translations/dialogtext/selectusername", "Please select an username"),
                        INPUT_LIST_AND_TEXT, m_userName, StoredAccountNames(*m_config));
    if (account.ShowModal() != wxID_OK)
        return;
    const wxString name = account.GetValue();

    wxString password;
    if (const std::optional<wxString> stored = UsableStoredPassword(*m_config, name))
    {
        password = *stored;
    }
    else
    {
        InputDialog ask(this, m_language, m_fontData.GetChosenFont(), title,
                        Tr("translations/dialogtext/enterpassword", "Please enter password"), INPUT_PASSWORD,
                        wxString(), wxArrayString());
        if (ask.ShowModal() != wxID_OK)
            return;
        password = ask.GetValue();
    }

    // The leave line is shown with m_userName as it stands before ConnectToServer is called.
    if (m_socket->IsConnected())
        ShowLine(ReadChatTemplate(*m_language, ChatLine::UserLeftOstranet), m_userName, wxString(), wxString(), wxString());

    // The port is looked up by the account's server, so it follows the server rather than the
    // account name.
    const wxString server = AccountServer(*m_config, name);
    ConnectToServer(name, password, server, ServerPort(*m_config, server));
    m_inputLine->SetFocus();
}

void MainFrame::OnLogout(wxCommandEvent&)
{
    // The leave line depends on IsConnected, so it has to come before CloseConnection; logging out
    // while not connected only clears the lists and sets the status text.
    ResetLists();
    if (m_socket->IsConnected())
        ShowLine(ReadChatTemplate(*m_language, ChatLine::UserLeftOstranet), m_userName, wxString(), wxString(), wxString());
    CloseConnection();
    SetStatusText(Tr("translations/statusbar/notconnected", "Not connected"), 0);
    m_inputLine->SetFocus();
}

void MainFrame::OnExit(wxCommandEvent&)
{
    // Passing true forces the close, so the window cannot veto it.
    Close(true);
}
