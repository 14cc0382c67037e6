#include "lobby_fixture.h"

#include <chrono>
#include <cstddef>
#include <thread>

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <wx/socket.h>
#include <wx/statusbr.h>

#include "support/test_support.h"

namespace
{
// Generous: CI machines may be slow and busy.
constexpr int kLobbyDeadlineMs = 20000;
} // namespace

void LobbyTest::SetUp()
{
    // The window fixture is set up before the lobby starts; a failed start ends the test here.
    FrameTest::SetUp();
    ASSERT_TRUE(lobby.Start());
}

void LobbyTest::TearDown()
{
    // The window is torn down before the lobby stops, so the window never talks to a server that
    // has already gone.
    FrameTest::TearDown();
    lobby.Stop();
}

void LobbyTest::Connect(const wxString& name, const wxString& password)
{
    frame->ConnectToServer(name, password, "127.0.0.1", Port());
}

bool LobbyTest::LogIn(const wxString& name, const wxString& password)
{
    Connect(name, password);
    // True once the status line begins with "Connected with ", which is how a finished login
    // shows.
    return WaitFor([&] { return StatusStartsWith("Connected with "); });
}

void LobbyTest::ConnectUnanswered()
{
    // The login count is taken before connecting, so that only a login that is newer than all
    // earlier ones ends the wait.
    const size_t logins = lobby.Logins().size();
    Connect();
    ASSERT_TRUE(WaitFor([&] { return lobby.Logins().size() > logins; }, kLobbyDeadlineMs));
    // Counting starts again for this connection, because Arrived compares m_sent with the bytes
    // received on the window's current socket.
    m_sent = 0;
}

void LobbyTest::Send(const std::string& bytes)
{
    ASSERT_TRUE(lobby.SendRaw(bytes));
    m_sent += bytes.size();
}

void LobbyTest::SendInPieces(const std::string& bytes, size_t pieceSize, int pauseMs)
{
    ASSERT_TRUE(lobby.SendInPieces(bytes, pieceSize, pauseMs));
    m_sent += bytes.size();
}

void LobbyTest::SendSplit(const std::string& bytes, size_t at)
{
    // For example, "abcdef" with at=3 sends "abc", waits until the window has read it all, then
    // sends "def", so the window sees the two parts in separate reads.
    Send(bytes.substr(0, at));
    WaitUntilDrained();
    Send(bytes.substr(at));
}

bool LobbyTest::Drained()
{
    // Arrived first: bytes that come between the two checks must not go uncounted.
    if (!Arrived())
        return false;
    // FIONREAD gives the number of bytes in the socket that the window has not yet read.
    const int fd = static_cast<int>(MainFrameProbe::Socket(*frame)->GetSocket());
    int unread = 0;
    return ::ioctl(fd, FIONREAD, &unread) == 0 && unread == 0;
}

bool LobbyTest::Arrived()
{
    if (!lobby.AllSent())
        return false;
    // Sent is not enough: the bytes may still be on their way through the kernel. A
    // kernel too old to count them leaves only the other checks.
    const int fd = static_cast<int>(MainFrameProbe::Socket(*frame)->GetSocket());
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return false;
    // If the kernel's tcp_info is too short to hold tcpi_bytes_received, the bytes are taken as
    // arrived.
    return length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received ||
           info.tcpi_bytes_received >= m_sent;
}

void LobbyTest::WaitUntilDrained()
{
    ASSERT_TRUE(WaitFor([&] { return Drained(); }, kLobbyDeadlineMs));
}

void LobbyTest::EnlargeReceiveBuffer(int bytes)
{
    const int fd = static_cast<int>(MainFrameProbe::Socket(*frame)->GetSocket());
    // SO_RCVBUFFORCE can go past the system's limit but needs privilege; when it fails, the plain
    // request is made instead.
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    int granted = 0;
    socklen_t length = sizeof granted;
    ASSERT_EQ(0, ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &granted, &length));
    // The kernel grants twice what it is asked for, or what the system's limit allows.
    ASSERT_GE(granted, bytes) << "the receive buffer could not be enlarged (not root?)";
}

void LobbyTest::SendAllWaiting(const std::string& bytes)
{
    Send(bytes);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kLobbyDeadlineMs) * kSanitizerSlowdown;
    // The loop only sleeps and runs nothing of the window's, so while it waits the bytes pile up
    // in the socket instead of being read. The deadline is scaled by kSanitizerSlowdown.
    while (!Arrived())
    {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline)
            << "the bytes did not all reach the window's socket; is its receive buffer large enough?";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

wxString LobbyTest::StatusText() const
{
    return frame->GetStatusBar()->GetStatusText(0);
}

bool LobbyTest::StatusStartsWith(const wxString& prefix) const
{
    return StatusText().StartsWith(prefix);
}

std::string LobbyTest::Port() const
{
    return std::to_string(lobby.Port());
}

std::string LobbyTest::AccountSettings(const wxString& name, const std::string& extra) const
{
    return "[accounts/" + Key(name).ToStdString() + "]\nserver=127.0.0.1\nport=" +
           Port() + "\n" + extra;
}
