// What the standalone lobby knows and does: channels, the players around, the
// user's profile, answers to the client's commands, and (in demo mode) a lobby
// that lives on its own: players chat, whisper, beep, come and go.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "demo_players.h"
#include "test_lobby.h"
#include "whois.h"

namespace testlobby {

class LobbyWorld {
public:
    using Clock = std::chrono::steady_clock;

    // Without demo the players stay where they are and say nothing.
    LobbyWorld(TestLobby& lobby, bool demo, unsigned seed);
    ~LobbyWorld();  // takes its hooks back from the lobby
    LobbyWorld(const LobbyWorld&) = delete;
    LobbyWorld& operator=(const LobbyWorld&) = delete;

    // Installs the lobby's hooks; call before clients connect.
    void Attach();
    // Sends the demo's events and the delayed answers that are due; call a few times
    // a second from a thread of its own.
    void Pump(Clock::time_point now);

private:
    struct Player {
        const DemoPlayer* demo;
        std::string location;  // "#channel", "$game", or empty when not logged in
        Profile profile;
    };

    void HandleLogin(const LoginAttempt& attempt);
    void HandleCommand(const std::string& command);
    void HandleDisconnect();

    void Chat(const std::vector<std::string>& args);
    void Whisper(const std::vector<std::string>& args);
    void Beep(const std::vector<std::string>& args);
    void Join(const std::vector<std::string>& args);
    void Whois(const std::vector<std::string>& args);
    void Update(const std::string& command);

    void DemoEvent(Clock::time_point now);
    bool SayInChannel(Player& player);
    bool Arrive();
    bool Leave();
    bool WhisperToUser();
    bool BeepUser();
    bool Announce(Clock::time_point now);
    bool ChangeChannels();
    bool MoveElsewhere();

    void Send(const std::string& line);
    void SendLater(int minMs, int maxMs, const std::string& line);
    void EnterChannel(const std::string& channel);
    Player* FindPlayer(const std::string& name);
    std::vector<Player*> PlayersIn(const std::string& location);
    std::vector<Player*> OnlinePlayers();
    std::string FindChannel(const std::string& name) const;
    std::string RandomElsewhere(const Player& player);
    std::string Greeting(const Player& player);
    int Random(int low, int high);  // both ends included
    static bool SameName(const std::string& a, const std::string& b);  // ignoring case
    template <typename T>
    T& Pick(std::vector<T>& items) { return items[Random(0, int(items.size()) - 1)]; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) { return items[Random(0, int(items.size()) - 1)]; }

    std::mutex m_mutex;
    TestLobby& m_lobby;
    bool m_demo;
    std::mt19937 m_random;
    std::vector<Player> m_players;
    std::vector<std::string> m_channels;
    std::map<std::string, Profile> m_accounts;  // profiles by account name
    std::string m_user;     // empty while nobody is logged in
    std::string m_channel;  // the user's channel
    std::vector<std::pair<Clock::time_point, std::string>> m_later;
    Clock::time_point m_nextEvent{};
    Clock::time_point m_lastAdmin{};
};

}  // namespace testlobby
