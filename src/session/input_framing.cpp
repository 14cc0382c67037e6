// Reading what the server sent: server lines and the login reply.
#include <algorithm>

#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/socket.h>

#include "dialogs/InfoDialog.h"
#include "mainwindow/MainFrame.h"
#include "platform/codepage.h"
#include "session/account_settings.h"
#include "session/framing.h"
#include "session/login_reply.h"
#include "text/account_key.h"
#include "text/chat_line.h"
#include "text/stored_password.h"

namespace
{
// A refusal closes the connection, and what the server sent behind it would go with
// the socket: it is read first, up to this much, and framed a slice per turn of the
// event loop like the socket's own input. That is as much as the framing ever holds of
// one message, and the NUL that ends the longest line, so a line that had arrived whole
// is still shown; a server that keeps writing after refusing cannot make the window hold
// more.
constexpr size_t kMostReadAtClose = kMaxLineLength + 1;

// What has arrived, up to `limit` bytes, without waiting for more: with the socket's
// usual flags a read finding nothing pending waits for input (for minutes).
std::string ReadArrived(wxSocketBase& socket, size_t limit)
{
    const wxSocketFlags flags = socket.GetFlags();
    socket.SetFlags(flags | wxSOCKET_NOWAIT_READ);
    std::string received;
    while (received.size() < limit)
    {
        const size_t at = received.size();
        const size_t wanted = std::min(kInputSlice, limit - at);
        received.resize(at + wanted);
        socket.Read(&received[at], static_cast<wxUint32>(wanted));
        received.resize(at + socket.LastCount());
        if (socket.LastCount() < wanted)
            break;
    }
    socket.SetFlags(flags);
    return received;
}

// Whatever stays unread in the kernel keeps the socket readable, so the toolkit reports
// it again on a later turn of the event loop: during a burst, typed keys, menus and
// redraws are served between slices, and the sender is held back by TCP instead of
// filling our memory.
std::string ReadSlice(wxSocketBase& socket)
{
    return ReadArrived(socket, kInputSlice);
}

struct Refusal
{
    enum Then
    {
        ForgetAccount,  // delete the account group and empty the name
        ForgetPassword, // delete the stored password, keep the name
        KeepPassword    // store the password first, keep the name
    };
    const char* reason;
    const char* messageKey;
    const char* message;
    Then then;
};

const Refusal kRefusals[] = {
    {"translateInvalidCharactersInName", "translations/dialogtext/illegalusername",
     "Error: Your user name contains invalid characters", Refusal::ForgetAccount},
    {"translateInvalidUserName", "translations/dialogtext/userdoesntexist",
     "Error: Invalid user name", Refusal::ForgetAccount},
    {"translateInvalidPassword", "translations/dialogtext/wrongpassword",
     "Error: Invalid password", Refusal::ForgetPassword},
    {"translateAlreadyLogIn", "translations/dialogtext/allreadyloggedin",
     "Error: The user is already logged in", Refusal::KeepPassword},
};

// A reason outside the table is shown as it came and forgets the account.
const Refusal* FindRefusal(const wxString& reason)
{
    for (const Refusal& refusal : kRefusals)
        if (reason == refusal.reason)
            return &refusal;
    return nullptr;
}
} // namespace

void MainFrame::OnSocketInput()
{
    // A refusal's message box runs a nested event loop, which may report more input:
    // reading it there would put its lines before the rest of ours. It is read once
    // ours are handled, and so is input behind messages that wait.
    if (m_handlingInput || !m_messages.empty())
    {
        m_inputWaiting = true;
        return;
    }
    m_handlingInput = true;
    do
    {
        m_inputWaiting = false;
        HandleInputSlice(NextInputSlice());
    } while (m_inputWaiting && m_messages.empty());
    m_handlingInput = false;
    ReportLossIfDue();
}

void MainFrame::HandleWaitingMessages()
{
    m_handlingInput = true;
    HandleMessages();
    m_handlingInput = false;
    // The socket reports input once until it is read.
    if (m_inputWaiting && m_messages.empty())
        OnSocketInput();
    else
        ReportLossIfDue();
}

std::string MainFrame::NextInputSlice()
{
    if (m_readAtClose.empty())
        return ReadSlice(*m_socket);
    std::string slice = m_readAtClose.substr(0, kInputSlice);
    m_readAtClose.erase(0, slice.size());
    return slice;
}

void MainFrame::HandleInputSlice(const std::string& received)
{
    std::vector<ReceivedMessage> messages;
    CutMessages(m_framing, received.data(), received.size(), messages);
    for (ReceivedMessage& message : messages)
        m_messages.push_back(std::move(message));
    HandleMessages();
}

void MainFrame::HandleMessages()
{
    const unsigned connection = m_connections;
    while (!m_messages.empty())
    {
        // A new connection started in a nested event loop: the rest was the old one's.
        if (connection != m_connections)
            return;
        if (m_messages.front().kind == ReceivedMessage::ServerLine)
        {
            const wxString line = FromLobbyBytes(m_messages.front().bytes);
            m_messages.pop_front();
            HandleServerLine(line);
            continue;
        }

        const LoginReply reply = ParseLoginReply(m_messages.front().bytes);
        // A refusal's message comes after the lines ahead of it. While held lines are
        // being shown, lines that came since wait behind them, so the refusal waits
        // there too, and what came after it with it; its box up over the replay would
        // stop the replay for as long as the box is up (mainwindow/waiting_lines.cpp).
        if (reply.status == LoginReply::Refused && ShowingHeldLines())
            return;
        m_messages.pop_front();
        const wxString passwordKey = "accounts/" + EncodeBase64(m_userName, false) + "/password";

        if (reply.status == LoginReply::Accepted)
        {
            wxIPV4address peer;
            m_socket->GetPeer(peer);
            SetStatusText(FillTemplate(Tr("translations/statusbar/connected",
                                          "Connected with <%0> (<%1>)"),
                                       peer.Hostname(), peer.IPAddress(), wxString(), wxString()));
            m_games = reply.games;
            ShowLine(reply.welcomeText, wxString(), wxString(), wxString(), wxString());
            AddUserToLists(m_userName);
            NoteRecentName(m_userName, true);
            StoreAccountPassword(*m_config, m_userName, m_password);
        }
        else if (reply.status == LoginReply::Refused)
        {
            const Refusal* refusal = FindRefusal(reply.refusalReason);
            const Refusal::Then then = refusal ? refusal->then : Refusal::ForgetAccount;
            const wxString accountGroup = "accounts/" + EncodeBase64(m_userName, false);

            if (then == Refusal::KeepPassword)
                StoreAccountPassword(*m_config, m_userName, m_password);

            InfoDialog notice(this, m_language, m_fontData.GetChosenFont(), "vexo2.1",
                              refusal ? Tr(refusal->messageKey, refusal->message)
                                      : reply.refusalReason,
                              INFO_MESSAGE, 0);
            notice.ShowModal();

            if (then == Refusal::ForgetPassword)
                m_config->DeleteEntry(passwordKey, false);
            else if (then == Refusal::ForgetAccount)
            {
                m_config->DeleteGroup(accountGroup);
                m_userName.clear();
            }
            SetStatusText(Tr("translations/statusbar/notconnected", "Not connected"));
            // Framed after the rest of this slice, on the next turns.
            if (m_socket->IsConnected())
                m_readAtClose = ReadArrived(*m_socket, kMostReadAtClose);
            // The connection ends here, and a loss it reported with it.
            CloseConnection();
            // In wxGTK idle events come after this anyway (socket events are handled
            // from the idle handler, and the closed box's events wake it), but only a
            // wake-up is promised to bring them.
            if (!m_readAtClose.empty())
                wxWakeUpIdle();
        }
    }
}

wxString MainFrame::GetGameName(const wxString& idText)
{
    return LookUpGameName(m_games, idText);
}
