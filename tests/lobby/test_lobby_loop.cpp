// The lobby's own thread: one poll loop over the listening socket, the client and a
// wake-up pipe; it reads and frames what the client sends, answers the login and
// writes the queued output, honouring pauses.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "test_lobby.h"

namespace testlobby {

namespace {

// A login record is a few dozen bytes; anything near this is a broken length field.
constexpr std::uint32_t kLargestRecord = 1 << 20;

// Bytes CheckAccounts refuses in a name: space and control bytes (below 0x21), double quote,
// percent sign and DEL; "bob smith" fails for its space.
bool InvalidNameByte(unsigned char byte)
{
    return byte < 0x21 || byte == '"' || byte == '%' || byte == 0x7F;
}

}  // namespace

void TestLobby::Run()
{
    // Held except around poll and while hooks run, so other threads see state only between steps
    // of the loop.
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        // Hooks gathered under the lock run after it is released, because a hook may call Send*,
        // which takes m_mutex.
        Hooks hooks;
        // Writes what it can first; the result is the poll time-out, such as the time left in a
        // pause.
        int timeout = PumpOutput(hooks);
        // When PumpOutput ended the connection, polling is skipped so the disconnect hook runs at
        // once.
        if (hooks.empty()) {
            // The client slot stays fd -1 without a client, and poll is then given only the first
            // two entries.
            pollfd fds[3] = {{m_wakeRead, POLLIN, 0}, {m_listenFd, POLLIN, 0}, {-1, 0, 0}};
            // POLLOUT is asked for only while a partial write is pending; otherwise a writable
            // socket would make poll return at once on every pass.
            if (m_clientFd >= 0)
                fds[2] = {m_clientFd, static_cast<short>(POLLIN | (m_output.empty() ? 0 : POLLOUT)),
                          0};
            // Unlocked so other threads can queue while the loop sleeps; Queue wakes it through
            // the pipe.
            lock.unlock();
            ::poll(fds, m_clientFd >= 0 ? 3 : 2, timeout);
            lock.lock();
            // Stop may have set the flag during the poll; leaving here lets its join return.
            if (m_stop)
                break;
            // Drained fully, or stale bytes would make every later poll return at once.
            if (fds[0].revents & POLLIN) {
                char drain[64];
                while (::read(m_wakeRead, drain, sizeof drain) > 0) {
                }
            }
            // The old client's end is read before a new client is taken, so a
            // reconnect never looks like two clients at once when it can be helped.
            if (fds[2].fd >= 0 && fds[2].fd == m_clientFd &&
                (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
                ReadClient(hooks);
            if (fds[1].revents & POLLIN)
                AcceptClient(hooks);
        }
        // Notified after every pass, so Wait* callers re-check whatever changed.
        m_changed.notify_all();
        if (!hooks.empty()) {
            lock.unlock();
            {
                // The hook lock lets a setter wait until no old hook is running.
                std::lock_guard<std::mutex> hookLock(m_hookMutex);
                // Hooks run in the order queued: a command read just before the client closed runs
                // its hook before the disconnect hook.
                for (auto& hook : hooks)
                    hook();
            }
            lock.lock();
        }
    }
}

void TestLobby::AcceptClient(Hooks& hooks)
{
    // Fails when the client vanished before the accept; the loop then just polls again.
    int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    // One client at a time: a newcomer replaces whoever is still connected.
    EndConnection(hooks);
    int one = 1;
    // Pieces sent with pauses must leave at once, not wait for the peer's ACK.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A new connection starts in the identification phase with empty input.
    m_clientFd = fd;
    ++m_connections;
    m_phase = Phase::Identification;
    m_input.clear();
    m_loggedIn = false;
}

void TestLobby::ReadClient(Hooks& hooks)
{
    char buffer[4096];
    // Reads until the socket would block, since one POLLIN can cover more than 4096 bytes; the
    // condition also stops after an EndConnection.
    while (m_clientFd >= 0) {
        ssize_t n = ::recv(m_clientFd, buffer, sizeof buffer, 0);
        if (n > 0) {
            m_received.append(buffer, static_cast<std::size_t>(n));
            m_input.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the peer's close and any other error ends too; only EAGAIN means the data is
        // simply used up for now.
        bool ended = !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
        // Parsed before ending, so a command sent just before the client closed is still recorded.
        Parse(hooks);
        if (ended)
            EndConnection(hooks);
        return;
    }
}

void TestLobby::Parse(Hooks& hooks)
{
    // Loops while whole records remain; each branch returns when it needs more bytes.
    while (m_clientFd >= 0) {
        if (m_phase == Phase::Identification) {
            // Compares only the bytes arrived so far: a wrong first byte closes at once, a correct
            // partial prefix waits for the rest.
            std::size_t n = std::min(m_input.size(), kIdentificationRecord.size());
            if (m_input.compare(0, n, kIdentificationRecord, 0, n) != 0) {
                ++m_rejectedIdentifications;
                EndConnection(hooks);
                return;
            }
            if (n < kIdentificationRecord.size())
                return;
            m_input.erase(0, n);
            m_phase = Phase::Login;
        } else if (m_phase == Phase::Login) {
            if (m_input.size() < 4)
                return;
            // Example: a total of 30 means the 4 length bytes plus a 26-byte body.
            std::uint32_t total = DecodeU32(m_input, 0);
            // Below 4 cannot cover its own length field; above kLargestRecord is taken as broken
            // rather than waited for.
            if (total < 4 || total > kLargestRecord) {
                ++m_rejectedLogins;
                EndConnection(hooks);
                return;
            }
            if (m_input.size() < total)
                return;
            std::optional<std::string> payload = Inflate(m_input.substr(4, total - 4));
            std::optional<LoginPayload> login =
                payload ? ParseLoginPayload(*payload) : std::nullopt;
            // The record is consumed whether or not it parsed.
            m_input.erase(0, total);
            if (!login) {
                ++m_rejectedLogins;
                EndConnection(hooks);
                return;
            }
            // Set before answering, so bytes that follow count as commands even when the login is
            // refused or never answered.
            m_phase = Phase::Commands;
            LoginAttempt attempt{login->name, login->password, login->reserved1,
                                 login->reserved2, {}};
            AnswerLogin(attempt, hooks);
        } else {
            std::size_t nul = m_input.find('\0');
            if (nul == std::string::npos)
                return;
            std::string command = m_input.substr(0, nul);
            // The NUL is dropped with the command.
            m_input.erase(0, nul + 1);
            m_commands.push_back(command);
            // The hook captures its own copy of the command, since it runs after the lock is
            // released.
            hooks.push_back([this, command] {
                if (m_onCommand)
                    m_onCommand(command);
            });
        }
    }
}

void TestLobby::AnswerLogin(LoginAttempt& attempt, Hooks& hooks)
{
    bool accept = false;
    // NeverAnswer leaves answer false, so the attempt is recorded with an empty reply and nothing
    // is sent.
    bool answer = true;
    std::string reason;
    switch (m_mode) {
    case LoginMode::AcceptAll:
        accept = true;
        break;
    case LoginMode::Refuse:
        reason = m_refusalReason;
        break;
    case LoginMode::NeverAnswer:
        answer = false;
        break;
    case LoginMode::CheckAccounts: {
        auto account = m_accounts.find(attempt.name);
        // Checked in this order: a name with a space that is also unknown gets the
        // invalid-characters reason.
        if (std::any_of(attempt.name.begin(), attempt.name.end(),
                        [](char c) { return InvalidNameByte(static_cast<unsigned char>(c)); }))
            reason = kReasonInvalidCharacters;
        else if (account == m_accounts.end())
            reason = kReasonInvalidUserName;
        else if (account->second != attempt.password)
            reason = kReasonInvalidPassword;
        else
            accept = true;
        break;
    }
    }

    if (accept) {
        std::string bytes = BuildAcceptedReply(m_reply);
        for (const std::string& line : m_linesAfterLogin)
            bytes += ServerLine(line);
        // Only queued here; PumpOutput writes it on the next pass of Run.
        m_actions.push_back(Action{Action::Write, bytes});
        m_loggedIn = true;
        attempt.reply = "accepted";
        // Captures the attempt by value with its reply already set.
        hooks.push_back([this, attempt] {
            if (m_onLogin)
                m_onLogin(attempt);
        });
    } else if (answer) {
        m_actions.push_back(Action{Action::Write, BuildRefusedReply(reason)});
        attempt.reply = reason;
    }
    // Every parsed login is recorded, whatever the answer.
    m_logins.push_back(attempt);
}

int TestLobby::PumpOutput(Hooks& hooks)
{
    auto now = std::chrono::steady_clock::now();
    while (m_clientFd >= 0) {
        if (!m_output.empty()) {
            // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE that would
            // end the process.
            ssize_t n = ::send(m_clientFd, m_output.data(), m_output.size(), MSG_NOSIGNAL);
            if (n > 0) {
                m_output.erase(0, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return -1;  // poll waits for room
            // Zero bytes written or any other error ends the connection.
            EndConnection(hooks);
            return -1;
        }
        if (m_pausedUntil) {
            if (*m_pausedUntil > now) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    *m_pausedUntil - now);
                // Truncation drops the fraction, so one is added: 2.7 ms left gives 2, and poll
                // waits 3 rather than waking early and spinning.
                return static_cast<int>(left.count()) + 1;
            }
            m_pausedUntil.reset();
        }
        if (m_actions.empty())
            return -1;
        // Actions are taken one at a time, only once the output is empty and no pause runs.
        Action action = std::move(m_actions.front());
        m_actions.pop_front();
        if (action.kind == Action::Write) {
            m_output = std::move(action.bytes);
        } else if (action.kind == Action::Wait) {
            // The pause counts from when it is reached, not from when it was queued.
            m_pausedUntil = now + std::chrono::milliseconds(action.ms);
        } else {
            // Our FIN goes after the data already written; reading what the client
            // still had in flight keeps the close from turning into a reset.
            ::shutdown(m_clientFd, SHUT_WR);
            char buffer[4096];
            ssize_t n;
            while ((n = ::recv(m_clientFd, buffer, sizeof buffer, 0)) > 0) {
                m_received.append(buffer, static_cast<std::size_t>(n));
                m_input.append(buffer, static_cast<std::size_t>(n));
            }
            // Parses the drained bytes, so records that were in flight are still counted.
            Parse(hooks);
            EndConnection(hooks);
        }
    }
    return -1;
}

void TestLobby::EndConnection(Hooks& hooks)
{
    // No client: nothing to close and no disconnect hook.
    if (m_clientFd < 0)
        return;
    ::close(m_clientFd);
    m_clientFd = -1;
    // Queued actions belong to this connection only; the next client starts with an empty queue.
    m_actions.clear();
    m_output.clear();
    m_pausedUntil.reset();
    m_input.clear();
    m_phase = Phase::Identification;
    m_loggedIn = false;
    // Queued even from Stop, whose ignored list drops it.
    hooks.push_back([this] {
        if (m_onDisconnect)
            m_onDisconnect();
    });
}

}  // namespace testlobby
