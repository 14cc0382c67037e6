// The connection to the lobby server and its socket events.
#include <cstdint>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/socket.h>

#include "dialogs/InfoDialog.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ids.h"
#include "platform/addresses.h"
#include "platform/codepage.h"
#include "session/chat_templates.h"
#include "session/records.h"
#include "text/account_key.h"

namespace
{
void WriteBytes(wxSocketClient& socket, const std::string& bytes)
{
    socket.Write(bytes.data(), static_cast<wxUint32>(bytes.size()));
}

// The socket gives each event it posts its client data of that moment: the number of
// the connection it belongs to.
void* ConnectionTag(unsigned connection)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(connection));
}
} // namespace

void MainFrame::QueueSocketEvent(wxSocketNotify kind)
{
    wxSocketEvent event(ID_SOCKET);
    event.m_event = kind;
    event.m_clientData = m_socket->GetClientData();
    event.SetEventObject(m_socket);
    AddPendingEvent(event);
}

void MainFrame::ConnectToServer(const wxString& name, const wxString& password,
                                const wxString& server, const wxString& port)
{
    ResetLists();
    CloseConnection();
    m_userName = name;
    m_password = password;
    // Bytes the old connection left unfinished, or sent and still waiting, must not
    // come before the new one's, its login reply is no proof that the new one's has
    // come, and its events and a loss it reported are no longer news.
    m_framing = FramingState();
    m_readAtClose.clear();
    m_messages.clear();
    ++m_connections;
    m_socket->SetClientData(ConnectionTag(m_connections));

    const wxString autoLogin = m_config->Read("autologin", wxString());
    m_settingsMenu->Check(ID_AUTO_LOGIN, autoLogin == EncodeBase64(m_userName, false));

    wxIPV4address address;
    const bool resolved = address.Hostname(server);
    address.Service(port);

    SetStatusText(Tr("translations/statusbar/connecting", "Connecting to server..."));
    // Every failed attempt must end in the lost event, which reports it and offers to
    // reconnect. Two failures would not on their own: a host that does not resolve
    // leaves the address at 0.0.0.0, which this platform takes for the local machine
    // (the name and password would go to whatever listens here on that port), and a
    // refusal that connect() itself returns at once is reported by no event at all.
    if (!resolved)
    {
        // An attempt still under way would otherwise log in with this account.
        m_socket->Close();
        QueueSocketEvent(wxSOCKET_LOST);
        return;
    }
    if (!m_socket->Connect(address, false) && m_socket->LastError() != wxSOCKET_WOULDBLOCK)
        QueueSocketEvent(wxSOCKET_LOST);
}

void MainFrame::CloseConnection()
{
    // Also an attempt still connecting: left alone, it would log in afterwards.
    m_socket->Close();
    // Events the socket posted before the close wait in the queue behind the handler
    // that closed it: a loss among them, or one that waited for lines to be shown,
    // belongs to a connection that is over and must not ask to reconnect.
    m_socket->SetClientData(nullptr);
    m_lossWaiting = false;
}

void MainFrame::SendCommand(const wxString& text)
{
    if (!m_socket->IsConnected())
        return;
    std::string bytes = ToLobbyBytes(text);
    bytes.push_back('\0');
    WriteBytes(*m_socket, bytes);
}

void MainFrame::OnSocketEvent(wxSocketEvent& event)
{
    // A window already closing must not ask about the connection: the question's
    // nested event loop would delete the window under its own handler.
    if (wxTheApp->IsScheduledForDestruction(this))
        return;
    // Posted before the program ended the connection it came from.
    if (event.GetClientData() == nullptr || event.GetClientData() != m_socket->GetClientData())
        return;
    switch (event.GetSocketEvent())
    {
    case wxSOCKET_CONNECTION:
        OnConnected();
        break;
    case wxSOCKET_LOST:
        // Reported after every line read before it, once those are handled and shown.
        if (m_handlingInput || LinesWaiting())
            m_lossWaiting = true;
        else
            OnConnectionLost();
        break;
    case wxSOCKET_OUTPUT:
        break;
    default:
        OnSocketInput();
        break;
    }
}

void MainFrame::OnConnected()
{
    // The event may have waited in the queue behind a logout that closed the socket.
    if (!m_socket->IsConnected())
        return;
    SetStatusText(Tr("translations/statusbar/logginin", "Logging in..."));
    WriteBytes(*m_socket, IdentificationRecord());
    WriteBytes(*m_socket, BuildLoginRecord(m_userName, m_password));
}

void MainFrame::OnConnectionLost()
{
    SetStatusText(Tr("translations/statusbar/notconnected", "Not connected"));
    if (m_userList->GetCount() > 0)
        ShowLine(ReadChatTemplate(*m_language, ChatLine::UserLeftOstranetOnConnectionLoss),
                 m_userName, wxString(), wxString(), wxString());
    ResetLists();
    // Whatever else that connection reported is over with it.
    CloseConnection();

    InfoDialog question(this, m_language, m_fontData.GetChosenFont(), "vexo2.1",
                        Tr("translations/dialogtext/reconnect", "Connection lost. Try to reconnect?"),
                        INFO_QUESTION, 0);
    if (question.ShowModal() != wxID_YES)
        return;

    const wxString group = "accounts/" + EncodeBase64(m_userName, false);
    const wxString port = m_config->Read(group + "/port", wxString(kDefaultLobbyPort));
    const wxString server = m_config->Read(group + "/server", wxString(kDefaultLobbyHost));
    ConnectToServer(wxString(m_userName), wxString(m_password), server, port);
}
