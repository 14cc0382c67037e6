// A lobby server on 127.0.0.1 for tests: it runs on a thread of its own, takes one
// client at a time, answers the login as told, records what the client sends and
// sends what the test asks for, faults included. Every member may be called from any
// thread; nothing here blocks unless its name says Wait.
//
// Sending is asynchronous: each Send call queues its bytes (or pause, or close) and
// returns at once, so a GUI test keeps pumping its event loop while the lobby writes,
// and a line sent in pieces with pauses reaches the client as separate reads.
// AllSent() tells when the queue is done. Sends while no client is connected are
// refused (false); a connection that ends drops what was still queued for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wire.h"

namespace testlobby {

enum class LoginMode {
    CheckAccounts,  // refuse bad characters, unknown names and wrong passwords
    AcceptAll,      // accept whatever name and password arrive
    Refuse,         // refuse every login with the set reason
    NeverAnswer,    // read the records, send nothing at all
};

// One login record as it arrived, and what the lobby answered.
struct LoginAttempt {
    std::string name;      // bytes as received (Windows-1252)
    std::string password;  // bytes as received
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    std::string reply;     // "accepted", the refusal reason, or empty when unanswered
};

// Faults for a hand-made record.
struct RecordOptions {
    bool compress = true;          // false: the payload goes out as it is
    bool corruptChecksum = false;  // damage the stream's Adler-32 so it fails to inflate
    std::optional<std::uint32_t> lengthField;  // write this instead of the true length
    std::size_t sendOnly = std::string::npos;  // cut the framed record after so many bytes
};

class TestLobby {
public:
    TestLobby();
    ~TestLobby();  // Stop()
    TestLobby(const TestLobby&) = delete;
    TestLobby& operator=(const TestLobby&) = delete;

    // Listens on 127.0.0.1 (port 0: an ephemeral port) and starts the thread. False
    // when the socket cannot be set up or the lobby already runs.
    bool Start(std::uint16_t port = 0);
    // Closes every socket, so blocked work returns, and joins the thread. The records
    // stay readable; Start may be called again.
    void Stop();
    std::uint16_t Port() const;

    // Accounts, name to password (bytes). Starts with "demo"/"demo" and
    // "alice"/"secret".
    void SetAccount(const std::string& name, const std::string& password);
    void RemoveAccount(const std::string& name);

    // How the next logins are answered; the reason counts only for Refuse (any text,
    // one of the four reasons of wire.h or another).
    void SetLoginMode(LoginMode mode, const std::string& refusalReason = {});
    void AcceptAll() { SetLoginMode(LoginMode::AcceptAll); }
    void CheckAccounts() { SetLoginMode(LoginMode::CheckAccounts); }
    void RefuseWith(const std::string& reason) { SetLoginMode(LoginMode::Refuse, reason); }
    void NeverAnswer() { SetLoginMode(LoginMode::NeverAnswer); }

    // Content of the accepted reply (default: DefaultAcceptedReply()).
    void SetAcceptedReply(const AcceptedReply& reply);
    // Server lines sent right behind an accepted reply, in the same write.
    void SetLinesAfterLogin(const std::vector<std::string>& lines);

    // What the client sent. Received() holds every byte of every connection since
    // Start or ClearRecords; Commands() the NUL-terminated texts after the login
    // record, without their NUL.
    std::string Received() const;
    std::vector<LoginAttempt> Logins() const;
    std::vector<std::string> Commands() const;
    bool HasCommand(const std::string& command) const;
    bool HasCommandStartingWith(const std::string& prefix) const;
    std::size_t CommandCount() const;
    int Connections() const;              // connections accepted so far
    int RejectedIdentifications() const;  // connections closed for a wrong record
    int RejectedLoginRecords() const;     // connections closed for a malformed login
    bool ClientConnected() const;
    bool LoggedIn() const;                // an accepted reply went to this connection
    void ClearRecords();

    // Blocking waits, for tests that have no event loop to pump.
    bool WaitForCommand(const std::string& command, int timeoutMs) const;
    bool WaitForLogin(int timeoutMs) const;  // a login record has arrived
    bool WaitUntilSent(int timeoutMs) const;
    bool WaitForDisconnect(int timeoutMs) const;

    // Queued sending to the connected client.
    bool SendLine(const std::string& text);  // the text and its NUL
    bool SendLines(const std::vector<std::string>& lines);  // all in one write
    bool SendRaw(const std::string& bytes);
    // Writes the bytes pieceSize at a time with a pause between the pieces.
    bool SendInPieces(const std::string& bytes, std::size_t pieceSize, int pauseMs);
    bool SendLineInPieces(const std::string& text, std::size_t pieceSize = 1,
                          int pauseMs = 100);
    // A record of the payload: compressed (unless told otherwise), framed, damaged as
    // the options say.
    bool SendRecord(const std::string& payload, const RecordOptions& options = {});
    bool SendAcceptedReply();  // also marks the connection logged in
    bool SendRefusedReply(const std::string& reason);
    bool Pause(int ms);        // holds back what is queued after it
    bool CloseConnection();    // after what is queued before it
    bool AllSent() const;

    // Hooks, called on the lobby's thread; they may call Send* but not set hooks.
    // OnLogin runs after an accepted reply was queued. Once a setter returns, the
    // hook it replaced is not running and never runs again (set an empty function
    // before destroying what a hook uses).
    void OnLogin(std::function<void(const LoginAttempt&)> hook);
    void OnCommand(std::function<void(const std::string&)> hook);
    void OnDisconnect(std::function<void()> hook);

private:
    struct Action {
        enum Kind { Write, Wait, Close } kind;
        std::string bytes;
        int ms = 0;
    };
    enum class Phase { Identification, Login, Commands };
    using Hooks = std::vector<std::function<void()>>;

    void Run();
    void AcceptClient(Hooks& hooks);
    void ReadClient(Hooks& hooks);
    void Parse(Hooks& hooks);
    void AnswerLogin(LoginAttempt& attempt, Hooks& hooks);
    int PumpOutput(Hooks& hooks);  // the poll time-out it needs, -1 for none
    void EndConnection(Hooks& hooks);
    bool Queue(std::vector<Action> actions);
    void Wake() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::thread m_thread;
    bool m_stop = false;
    int m_listenFd = -1;
    int m_clientFd = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    std::uint16_t m_port = 0;

    std::map<std::string, std::string> m_accounts;
    LoginMode m_mode = LoginMode::CheckAccounts;
    std::string m_refusalReason;
    AcceptedReply m_reply;
    std::vector<std::string> m_linesAfterLogin;

    std::string m_received;
    std::vector<LoginAttempt> m_logins;
    std::vector<std::string> m_commands;
    int m_connections = 0;
    int m_rejectedIdentifications = 0;
    int m_rejectedLogins = 0;
    bool m_loggedIn = false;

    // The current connection (lobby thread, under the lock).
    Phase m_phase = Phase::Identification;
    std::string m_input;
    std::deque<Action> m_actions;
    std::string m_output;
    std::optional<std::chrono::steady_clock::time_point> m_pausedUntil;

    std::mutex m_hookMutex;  // guards the hooks below; held while hooks run
    std::function<void(const LoginAttempt&)> m_onLogin;
    std::function<void(const std::string&)> m_onCommand;
    std::function<void()> m_onDisconnect;
};

}  // namespace testlobby
