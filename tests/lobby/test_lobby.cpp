/*
 * Implements the TestLobby members that run on the caller's thread: starting and stopping the
 * lobby thread, setting accounts and login answers, reading the records and queueing output. Each
 * member takes m_mutex, the lock the lobby thread holds except while it polls or runs hooks, so
 * what is read here is never half updated. Sending turns each request into Action entries that
 * Queue appends to m_actions, then writes a byte to the wake pipe so the poll loop handles them at
 * once. Hook setters take m_hookMutex instead, which the loop holds while hooks run.
 */
#include "test_lobby.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace testlobby {

namespace {

// Closes the descriptor only when open but always resets it to -1, so Stop works whatever mix of
// descriptors is open and a second call does nothing.
void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

// The two starting accounts come from this initializer; the accepted reply starts as
// DefaultAcceptedReply().
TestLobby::TestLobby()
    : m_accounts{{"demo", "demo"}, {"alice", "secret"}}, m_reply(DefaultAcceptedReply())
{
}

// Stop joins the thread before any member is destroyed, since Run uses them.
TestLobby::~TestLobby() { Stop(); }

bool TestLobby::Start(std::uint16_t port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A joinable thread means the lobby already runs; a second Start is refused rather than
    // opening another listener.
    if (m_thread.joinable())
        return false;
    // Non-blocking so an accept in the poll loop cannot stall the thread when the client has
    // already gone.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Lets a restarted lobby bind the same port while an earlier connection still lingers in
    // TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname below overwrites address with the port actually bound, which differs from the
    // request when port is 0.
    socklen_t length = sizeof address;
    // Wake writes a byte into wake[1] so a poll on wake[0] returns; both ends are non-blocking so
    // Wake never stalls on a full pipe and the drain loop stops once the pipe is empty.
    int wake[2];
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        ::listen(fd, 8) < 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) < 0 ||
        ::pipe2(wake, O_NONBLOCK | O_CLOEXEC) < 0) {
        ::close(fd);
        // Only the socket needs closing: the pipe is created last, so it does not exist when any
        // step fails.
        return false;
    }
    m_listenFd = fd;
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    // With Start(0) this is the port the kernel picked, which Port() then reports.
    m_port = ntohs(address.sin_port);
    // Clears the flag an earlier Stop set, so Start works again after Stop.
    m_stop = false;
    // Started while m_mutex is held, so Run's first lock waits until Start has returned.
    m_thread = std::thread(&TestLobby::Run, this);
    return true;
}

void TestLobby::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Not running: a second Stop, or the destructor after Stop, returns here.
        if (!m_thread.joinable())
            return;
        m_stop = true;
        // Makes a poll in progress return so Run sees m_stop.
        Wake();
    }
    // Joined outside the lock, since Run needs m_mutex to notice m_stop and leave its loop.
    m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    Hooks ignored;  // nobody is told about connections that end with the lobby
    // Closes a client still connected and drops its queued actions.
    EndConnection(ignored);
    // Closed only after the join, so no poll is still using them.
    CloseFd(m_listenFd);
    CloseFd(m_wakeRead);
    CloseFd(m_wakeWrite);
    // Wakes blocked Wait* callers to re-check; WaitForDisconnect now sees m_clientFd < 0.
    m_changed.notify_all();
}

std::uint16_t TestLobby::Port() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_port;
}

void TestLobby::SetAccount(const std::string& name, const std::string& password)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Adds or replaces the password; it counts from the next login checked under CheckAccounts.
    m_accounts[name] = password;
}

void TestLobby::RemoveAccount(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts.erase(name);
}

void TestLobby::SetLoginMode(LoginMode mode, const std::string& refusalReason)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mode = mode;
    // The reason is kept whatever the mode; AnswerLogin reads it only for Refuse.
    m_refusalReason = refusalReason;
}

void TestLobby::SetAcceptedReply(const AcceptedReply& reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_reply = reply;
}

void TestLobby::SetLinesAfterLogin(const std::vector<std::string>& lines)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_linesAfterLogin = lines;
}

std::string TestLobby::Received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

std::vector<LoginAttempt> TestLobby::Logins() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logins;
}

std::vector<std::string> TestLobby::Commands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

bool TestLobby::HasCommand(const std::string& command) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::find(m_commands.begin(), m_commands.end(), command) != m_commands.end();
}

bool TestLobby::HasCommandStartingWith(const std::string& prefix) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_commands.begin(), m_commands.end(), [&](const std::string& c) {
        // Compares the command's first prefix.size() bytes, so "/join" matches "/join #x", a
        // command shorter than the prefix never matches, and an empty prefix matches any command.
        return c.compare(0, prefix.size(), prefix) == 0;
    });
}

std::size_t TestLobby::CommandCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands.size();
}

int TestLobby::Connections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

int TestLobby::RejectedIdentifications() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rejectedIdentifications;
}

int TestLobby::RejectedLoginRecords() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rejectedLogins;
}

bool TestLobby::ClientConnected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clientFd >= 0;
}

bool TestLobby::LoggedIn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loggedIn;
}

// Only records are reset; the current connection and m_loggedIn stay as they are.
void TestLobby::ClearRecords()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.clear();
    m_logins.clear();
    m_commands.clear();
    m_connections = 0;
    m_rejectedIdentifications = 0;
    m_rejectedLogins = 0;
}

bool TestLobby::WaitForCommand(const std::string& command, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is checked first and after every notify_all from Run, so a command already
    // recorded returns true at once; on time-out the predicate's last value is returned.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return std::find(m_commands.begin(), m_commands.end(), command) != m_commands.end();
    });
}

bool TestLobby::WaitForLogin(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return !m_logins.empty(); });
}

bool TestLobby::WaitUntilSent(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return m_actions.empty() && m_output.empty() && !m_pausedUntil;
    });
}

bool TestLobby::WaitForDisconnect(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_clientFd < 0; });
}

bool TestLobby::SendLine(const std::string& text) { return SendRaw(ServerLine(text)); }

bool TestLobby::SendLines(const std::vector<std::string>& lines)
{
    std::string bytes;
    // Concatenated into one Write action, so the lines go out in a single send when the socket has
    // room.
    for (const std::string& line : lines)
        bytes += ServerLine(line);
    return SendRaw(bytes);
}

bool TestLobby::SendRaw(const std::string& bytes)
{
    return Queue({Action{Action::Write, bytes}});
}

bool TestLobby::SendInPieces(const std::string& bytes, std::size_t pieceSize, int pauseMs)
{
    // A piece size of 0 would never advance the loop, so it is raised to 1.
    pieceSize = std::max<std::size_t>(pieceSize, 1);
    std::vector<Action> actions;
    // Example: 5 bytes with pieceSize 2 give Write "ab", Wait, Write "cd", Wait, Write "e"; pauses
    // fall only between pieces.
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        if (at > 0)
            actions.push_back(Action{Action::Wait, {}, pauseMs});
        actions.push_back(Action{Action::Write, bytes.substr(at, pieceSize)});
    }
    return Queue(std::move(actions));
}

bool TestLobby::SendLineInPieces(const std::string& text, std::size_t pieceSize, int pauseMs)
{
    return SendInPieces(ServerLine(text), pieceSize, pauseMs);
}

bool TestLobby::SendRecord(const std::string& payload, const RecordOptions& options)
{
    std::string body = options.compress ? Deflate(payload) : payload;
    // XOR with 0x5A changes the final byte whatever its value; an empty body has no byte to
    // damage.
    if (options.corruptChecksum && !body.empty())
        body.back() = static_cast<char>(body.back() ^ 0x5A);
    // The length counts its own 4 bytes: a 10-byte body is framed with 14 unless lengthField
    // overrides it.
    std::string record = EncodeU32(options.lengthField.value_or(
                             static_cast<std::uint32_t>(body.size() + 4))) +
                         body;
    // The default npos is never smaller, so the record stays whole; sendOnly 2 sends only half the
    // length field.
    if (options.sendOnly < record.size())
        record.resize(options.sendOnly);
    return SendRaw(record);
}

bool TestLobby::SendAcceptedReply()
{
    // Queues directly under one lock rather than through Queue, so the reply and m_loggedIn change
    // together.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_clientFd < 0)
        return false;
    std::string bytes = BuildAcceptedReply(m_reply);
    for (const std::string& line : m_linesAfterLogin)
        bytes += ServerLine(line);
    m_actions.push_back(Action{Action::Write, bytes});
    m_loggedIn = true;
    Wake();
    return true;
}

bool TestLobby::SendRefusedReply(const std::string& reason)
{
    return SendRaw(BuildRefusedReply(reason));
}

// A Wait action delays only the actions queued after it.
bool TestLobby::Pause(int ms) { return Queue({Action{Action::Wait, {}, ms}}); }

bool TestLobby::CloseConnection() { return Queue({Action{Action::Close, {}, 0}}); }

bool TestLobby::AllSent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_actions.empty() && m_output.empty() && !m_pausedUntil;
}

void TestLobby::OnLogin(std::function<void(const LoginAttempt&)> hook)
{
    // Taking m_hookMutex waits while the loop runs hooks, so when this returns the old hook has
    // finished; a hook calling a setter would wait on its own lock.
    std::lock_guard<std::mutex> lock(m_hookMutex);
    m_onLogin = std::move(hook);
}

void TestLobby::OnCommand(std::function<void(const std::string&)> hook)
{
    std::lock_guard<std::mutex> lock(m_hookMutex);
    m_onCommand = std::move(hook);
}

void TestLobby::OnDisconnect(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(m_hookMutex);
    m_onDisconnect = std::move(hook);
}

bool TestLobby::Queue(std::vector<Action> actions)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // With no client there is nothing to send to; the actions are dropped and false tells the
    // caller.
    if (m_clientFd < 0)
        return false;
    // All actions go in under one lock, so a sequence is never interleaved with another thread's
    // sends.
    for (Action& action : actions)
        m_actions.push_back(std::move(action));
    Wake();
    return true;
}

void TestLobby::Wake() const
{
    // Skipped once Stop has closed the pipe.
    if (m_wakeWrite >= 0) {
        char byte = 1;
        // A full pipe already holds a wake-up; nothing is lost when this write fails.
        [[maybe_unused]] ssize_t ignored = ::write(m_wakeWrite, &byte, 1);
    }
}

}  // namespace testlobby
