// The demo lobby's own life: one event every few seconds, picked by weight, so that
// the channel feels busy without flooding the user.
#include <algorithm>

#include "lobby_world.h"
#include "wire.h"

namespace testlobby {

namespace {
// Admin messages are rare: at most one in this many seconds.
constexpr int kAdminGapSeconds = 90;
// The user's channel never empties below this many players.
constexpr std::size_t kFewestPresent = 2;
}  // namespace

void LobbyWorld::DemoEvent(Clock::time_point now)
{
    struct Choice {
        int weight;
        bool (LobbyWorld::*run)();
    };
    static const Choice choices[] = {
        {12, &LobbyWorld::Arrive},        {10, &LobbyWorld::Leave},
        {8, &LobbyWorld::WhisperToUser},  {3, &LobbyWorld::BeepUser},
        {4, &LobbyWorld::ChangeChannels}, {8, &LobbyWorld::MoveElsewhere},
    };
    int roll = Random(0, 99);
    if (roll < 3 && Announce(now))
        return;
    roll -= 3;
    for (const Choice& choice : choices) {
        if (roll < choice.weight) {
            if ((this->*choice.run)())
                return;
            break;
        }
        roll -= choice.weight;
    }
    // Chat is the rest, and the fallback of an event that could not happen now.
    std::vector<Player*> present = PlayersIn("#" + m_channel);
    if (present.empty() || m_user.empty() || !SayInChannel(*Pick(present)))
        Arrive();
}

bool LobbyWorld::SayInChannel(Player& player)
{
    Send("/send " + Quote(player.demo->name) + " " +
         Quote(player.demo->colour + PercentEscape(Pick(player.demo->chat))));
    return true;
}

bool LobbyWorld::Arrive()
{
    std::vector<Player*> away;
    for (Player& player : m_players)
        if (!SameName(player.location, "#" + m_channel))
            away.push_back(&player);
    if (away.empty() || m_channel.empty())
        return false;
    Player& player = *Pick(away);
    // Where the player comes from: nowhere (just logged in), a channel or a game.
    std::string from = player.location;
    player.location = "#" + m_channel;
    Send("/$user " + Quote(player.demo->name) + " " + Quote(std::to_string(player.demo->game)) +
         " " + Quote(from));
    return true;
}

bool LobbyWorld::Leave()
{
    std::vector<Player*> present = PlayersIn("#" + m_channel);
    if (present.size() <= kFewestPresent)
        return false;
    Player& player = *Pick(present);
    player.location = RandomElsewhere(player);
    Send("/&user " + Quote(player.demo->name) + " " + Quote(player.location));
    return true;
}

bool LobbyWorld::WhisperToUser()
{
    std::vector<Player*> online = OnlinePlayers();
    if (online.empty() || m_user.empty())
        return false;
    Player& player = *Pick(online);
    Send("/msg " + Quote(player.location) + " " + Quote(player.demo->name) + " " +
         Quote(m_user) + " " + Quote(PercentEscape(Pick(player.demo->whispers))));
    return true;
}

bool LobbyWorld::BeepUser()
{
    std::vector<Player*> online = OnlinePlayers();
    if (online.empty() || m_user.empty())
        return false;
    Player& player = *Pick(online);
    Send("/beep " + Quote(player.location) + " " + Quote(player.demo->name));
    return true;
}

bool LobbyWorld::Announce(Clock::time_point now)
{
    if (m_lastAdmin != Clock::time_point{} &&
        now - m_lastAdmin < std::chrono::seconds(kAdminGapSeconds))
        return false;
    m_lastAdmin = now;
    // Word by word, as the lobby's admin tool sends it.
    Send("/admin " + Pick(AdminMessages()));
    return true;
}

bool LobbyWorld::ChangeChannels()
{
    for (const std::string& passing : PassingChannels()) {
        std::string open = FindChannel(passing);
        if (!open.empty() && !SameName(open, m_channel)) {
            m_channels.erase(std::find(m_channels.begin(), m_channels.end(), open));
            for (Player& player : m_players)
                if (SameName(player.location, "#" + open))
                    player.location = "#" + StandingChannels()[1];
            Send("/&channel " + Quote(open));
            return true;
        }
    }
    std::string opening = Pick(PassingChannels());
    if (!FindChannel(opening).empty())
        return false;
    m_channels.push_back(opening);
    Send("/$channel " + Quote(opening));
    return true;
}

bool LobbyWorld::MoveElsewhere()
{
    std::vector<Player*> away;
    for (Player& player : m_players)
        if (!SameName(player.location, "#" + m_channel))
            away.push_back(&player);
    if (away.empty())
        return false;
    Player& player = *Pick(away);
    player.location = RandomElsewhere(player);
    return false;  // nothing shows, so the user still gets an event this time
}

std::string LobbyWorld::RandomElsewhere(const Player& player)
{
    int roll = Random(0, 9);
    if (roll < 3)
        return {};
    if (roll < 6)
        return "$" + Pick(GameSessions());
    std::string channel;
    do
        channel = Pick(m_channels);
    while (SameName(channel, m_channel) || SameName("#" + channel, player.location));
    return "#" + channel;
}

}  // namespace testlobby
