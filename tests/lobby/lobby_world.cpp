/*
 * Plays the server side of a lobby on top of TestLobby. The constructor turns each DemoPlayers
 * entry into a player with a generated profile and game statistics. Attach hooks login, command
 * and disconnect callbacks, which the destructor removes again. Handlers answer at once through
 * Send, which drops lines while no user is logged in. In demo mode they also queue replies through
 * SendLater, which Pump releases once due, along with demo events every few seconds. A mutex
 * guards the state that the callbacks and Pump share.
 */
#include "lobby_world.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "wire.h"

namespace testlobby {

namespace {

// Longer channel or whisper texts are refused, as a real lobby caps them.
constexpr std::size_t kLongestText = 400;

// A missing argument becomes an empty string, so a command with too few arguments is handled with
// empty text or target. For example, "/join" alone fails as an invalid channel name.
std::string Arg(const std::vector<std::string>& args, std::size_t index)
{
    return index < args.size() ? args[index] : std::string();
}

bool ValidChannelName(const std::string& name)
{
    // Names must be 1 to 24 bytes, with no space at either end, no control byte or DEL, and none
    // of " % # $. For example, "Night#" fails on the '#'.
    if (name.empty() || name.size() > 24 || name.front() == ' ' || name.back() == ' ')
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        unsigned char b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F || c == '"' || c == '%' || c == '#' || c == '$';
    });
}

// Statistics of one game, large for all time and smaller for the recent periods.
GameStats MakeStats(std::mt19937& random, int gameId, std::time_t now)
{
    // Both bounds of `between` are inclusive. lastPlayed falls between one hour and twenty days
    // ago.
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    GameStats stats;
    stats.gameId = std::to_string(gameId);
    stats.lastPlayed = DayNumber(now - between(3600, 20 * 86400));
    struct Counts {
        int victories, defeats, disconnects;
    };
    // A month holds its week; all time holds everything.
    Counts month{between(0, 40), between(0, 30), between(0, 3)};
    // Week counts draw up to a third of the month's victories and defeats. For example, 10
    // victories in a month allow 0 to 3 in the week. Previous-week disconnects are always 0, and
    // all-time counts add both months plus extra.
    Counts week{between(0, month.victories / 3), between(0, month.defeats / 3),
                between(0, month.disconnects)};
    Counts previousMonth{between(0, 40), between(0, 30), between(0, 3)};
    Counts previousWeek{between(0, previousMonth.victories / 3),
                        between(0, previousMonth.defeats / 3), 0};
    Counts all{month.victories + previousMonth.victories + between(0, 300),
               month.defeats + previousMonth.defeats + between(0, 250),
               month.disconnects + previousMonth.disconnects + between(0, 12)};
    const Counts* periods[5] = {&all, &week, &month, &previousWeek, &previousMonth};
    for (int p = 0; p < 5; ++p) {
        const Counts& c = *periods[p];
        // For example, 12 victories and 5 defeats give 1000 + 180 - 50 = 1130 points. The periods
        // are stored in the order all, week, month, previous week, previous month.
        int points = 1000 + 15 * c.victories - 10 * c.defeats;
        stats.periods[p] = {std::to_string(c.victories), std::to_string(c.defeats),
                            std::to_string(c.disconnects), std::to_string(points),
                            std::to_string(between(1, 800)), std::to_string(between(1, 25)),
                            "0"};
    }
    return stats;
}

}  // namespace

bool LobbyWorld::SameName(const std::string& a, const std::string& b)
{
    // Comparison is ASCII case-insensitive, and lengths are compared first. The unsigned char cast
    // keeps tolower defined for bytes of 0x80 and above, such as CP1252 letters.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

LobbyWorld::LobbyWorld(TestLobby& lobby, bool demo, unsigned seed)
    : m_lobby(lobby), m_demo(demo), m_random(seed), m_channels(StandingChannels())
{
    std::time_t now = std::time(nullptr);
    // Player ids run from 1001 in DemoPlayers order. Each player keeps a pointer into the static
    // DemoPlayers table.
    int id = 1001;
    for (const DemoPlayer& demoPlayer : DemoPlayers()) {
        Player player{&demoPlayer, {}, {}};
        if (!demoPlayer.channel.empty())
            player.location = "#" + demoPlayer.channel;
        Profile& p = player.profile;
        p.name = demoPlayer.name;
        p.playerId = std::to_string(id++);
        // The random draws happen in a fixed order, so one seed gives the same ids, games and
        // statistics. Registration and last-played dates still follow the current time.
        p.registered = DayNumber(now - Random(200, 2000) * 86400L);
        p.email = demoPlayer.email;
        if (!demoPlayer.icq.empty())
            p.icq = demoPlayer.icq;
        p.place = demoPlayer.place;
        if (demoPlayer.age > 0)
            p.age = std::to_string(demoPlayer.age);
        p.gender = std::to_string(demoPlayer.gender);
        p.description = demoPlayer.description;
        // The favourite game always gets statistics. Each other game gets them with a one-in-three
        // chance.
        for (int game = 0; game < 3; ++game)
            if (game == demoPlayer.game || Random(0, 2) == 0)
                p.games.push_back(MakeStats(m_random, game, now));
        m_players.push_back(player);
    }
}

LobbyWorld::~LobbyWorld()
{
    // Clearing the callbacks keeps the lobby from calling handlers through a `this` that no longer
    // exists.
    m_lobby.OnLogin(nullptr);
    m_lobby.OnCommand(nullptr);
    m_lobby.OnDisconnect(nullptr);
}

void LobbyWorld::Attach()
{
    m_lobby.OnLogin([this](const LoginAttempt& attempt) { HandleLogin(attempt); });
    m_lobby.OnCommand([this](const std::string& command) { HandleCommand(command); });
    m_lobby.OnDisconnect([this] { HandleDisconnect(); });
}

void LobbyWorld::Pump(Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // stable_partition keeps entries not yet due at the front in their order. The due entries are
    // copied out and sorted by due time, so lines queued out of order still leave in time order.
    auto due = std::stable_partition(m_later.begin(), m_later.end(),
                                     [&](const auto& entry) { return entry.first > now; });
    std::vector<std::pair<Clock::time_point, std::string>> sending(due, m_later.end());
    m_later.erase(due, m_later.end());
    std::stable_sort(sending.begin(), sending.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : sending)
        Send(entry.second);
    if (m_demo && now >= m_nextEvent) {
        // On the first pass m_nextEvent still holds its default value, so that pass only schedules
        // an event. After that, an event fires every 3 to 6 seconds of the caller's clock.
        if (m_nextEvent != Clock::time_point{})
            DemoEvent(now);
        m_nextEvent = now + std::chrono::milliseconds(Random(3000, 6000));
    }
}

void LobbyWorld::HandleLogin(const LoginAttempt& attempt)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_user = attempt.name;
    // Lines queued for an earlier session are dropped. An account is created only on the first
    // login with a given name, with ids from 5000 upward. Later logins find the profile as earlier
    // /update calls left it.
    m_later.clear();
    if (m_accounts.find(m_user) == m_accounts.end()) {
        Profile profile;
        profile.name = m_user;
        profile.playerId = std::to_string(5000 + m_accounts.size());
        profile.registered = DayNumber(std::time(nullptr) - 30 * 86400L);
        profile.games.push_back(MakeStats(m_random, 0, std::time(nullptr)));
        m_accounts[m_user] = profile;
    }
    std::vector<std::string> lines;
    // Every known channel is announced, including ones created by /join in earlier sessions.
    // Entering the first standing channel then follows.
    for (const std::string& channel : m_channels)
        lines.push_back("$channel " + Quote(channel));
    m_lobby.SendLines(lines);
    EnterChannel(StandingChannels().front());
    if (m_demo) {
        std::vector<Player*> present = PlayersIn("#" + m_channel);
        if (!present.empty()) {
            Player& greeter = *Pick(present);
            SendLater(2500, 4500, "/send " + Quote(greeter.demo->name) + " " +
                                      Quote(greeter.demo->colour + Greeting(greeter)));
        }
    }
}

void LobbyWorld::HandleDisconnect()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Emptying m_user makes Send drop everything, including lines Pump releases later.
    m_user.clear();
    m_later.clear();
}

void LobbyWorld::HandleCommand(const std::string& command)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_user.empty())
        return;  // commands before an accepted login go unanswered
    std::vector<std::string> args = SplitArguments(command);
    // args[0] always exists because SplitArguments returns at least one element, even for an empty
    // line. /update gets the whole command because ParseUpdateCommand splits it itself.
    const std::string& word = args[0];
    if (word == "/send")
        Chat(args);
    else if (word == "/msg")
        Whisper(args);
    else if (word == "/beep")
        Beep(args);
    else if (word == "/join")
        Join(args);
    else if (word == "/whois")
        Whois(args);
    else if (word == "/update")
        Update(command);
    else
        Send("/error unknownCommand " + Quote(word));
}

void LobbyWorld::Chat(const std::vector<std::string>& args)
{
    std::string text = Arg(args, 1);
    if (text.size() > kLongestText) {
        Send("/error Message");
        return;
    }
    // The text is echoed as sent, percent escapes included, under the user's name.
    Send("/send " + Quote(m_user) + " " + Quote(text));
    if (!m_demo)
        return;
    // Someone named in the text answers; a greeting gets an answer from anyone.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::vector<Player*> present = PlayersIn("#" + m_channel);
    Player* answering = nullptr;
    // If several present players are named in the text, the last of them in m_players order
    // answers.
    for (Player* player : present) {
        std::string name = player->demo->name;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.find(name) != std::string::npos)
            answering = player;
    }
    // Greeting detection is by substring: "hello" or "hi " anywhere, or "hi" at the very end. So
    // "sushi" counts as a greeting too.
    bool greets = lower.find("hello") != std::string::npos ||
                  lower.find("hi ") != std::string::npos ||
                  (lower.size() >= 2 && lower.compare(lower.size() - 2, 2, "hi") == 0);
    if (!answering && greets && !present.empty())
        answering = Pick(present);
    if (answering)
        SendLater(1500, 3500, "/send " + Quote(answering->demo->name) + " " +
                                  Quote(answering->demo->colour + Greeting(*answering)));
}

void LobbyWorld::Whisper(const std::vector<std::string>& args)
{
    std::string target = Arg(args, 1);
    std::string text = Arg(args, 2);
    if (text.size() > kLongestText) {
        Send("/error Message");
        return;
    }
    // A whisper to oneself gets the confirmation and also arrives as a message from oneself in the
    // current channel.
    if (SameName(target, m_user)) {
        Send("/msgc " + Quote(m_user) + " " + Quote(text));
        Send("/msg " + Quote("#" + m_channel) + " " + Quote(m_user) + " " + Quote(m_user) +
             " " + Quote(text));
        return;
    }
    Player* player = FindPlayer(target);
    if (!player) {
        Send("/error notExist " + Quote(target));
        return;
    }
    if (player->location.empty()) {
        Send("/error notLoggedIn " + Quote(player->demo->name));
        return;
    }
    Send("/msgc " + Quote(player->demo->name) + " " + Quote(text));
    // The answer comes from the player's location, and its text is percent-escaped before quoting.
    if (m_demo)
        SendLater(2500, 6000, "/msg " + Quote(player->location) + " " +
                                  Quote(player->demo->name) + " " + Quote(m_user) + " " +
                                  Quote(PercentEscape(Pick(player->demo->answers))));
}

void LobbyWorld::Beep(const std::vector<std::string>& args)
{
    std::string target = Arg(args, 1);
    if (SameName(target, m_user)) {
        Send("/beepc " + Quote(m_user));
        Send("/beep " + Quote("#" + m_channel) + " " + Quote(m_user));
        return;
    }
    Player* player = FindPlayer(target);
    if (!player) {
        Send("/error notExist " + Quote(target));
        return;
    }
    if (player->location.empty()) {
        Send("/error notLoggedIn " + Quote(player->demo->name));
        return;
    }
    Send("/beepc " + Quote(player->demo->name));
    // A demo player beeps back with a one-in-three chance.
    if (m_demo && Random(0, 2) == 0)
        SendLater(2000, 5000, "/beep " + Quote(player->location) + " " +
                                  Quote(player->demo->name));
}

void LobbyWorld::Join(const std::vector<std::string>& args)
{
    std::string wanted = Arg(args, 1);
    if (!ValidChannelName(wanted)) {
        Send("/error invalidChannelName " + Quote(wanted));
        return;
    }
    // An existing channel matched case-insensitively keeps its stored spelling. Only a new name is
    // added to m_channels and announced.
    std::string channel = FindChannel(wanted);
    if (channel.empty()) {
        channel = wanted;
        m_channels.push_back(channel);
        Send("/$channel " + Quote(channel));
    }
    EnterChannel(channel);
}

void LobbyWorld::Whois(const std::vector<std::string>& args)
{
    std::string name = Arg(args, 1);
    if (SameName(name, m_user)) {
        // The profile is copied so that the whereabouts is added only to the reply. The user's
        // account always exists here because HandleLogin creates it.
        Profile profile = m_accounts[m_user];
        profile.whereabouts = "#" + m_channel;
        Send(WhoisLine(profile));
        return;
    }
    Player* player = FindPlayer(name);
    if (!player) {
        Send("/error notExist " + Quote(name));
        return;
    }
    Profile profile = player->profile;
    profile.whereabouts = player->location;
    Send(WhoisLine(profile));
}

void LobbyWorld::Update(const std::string& command)
{
    std::optional<ProfileUpdate> update = ParseUpdateCommand(command);
    if (!update) {
        Send("/error invalidUpdate");
        return;
    }
    // Unlike the other commands, this name check is case-sensitive.
    if (update->name != m_user) {
        Send("/error notAllowed " + Quote(update->name));
        return;
    }
    ApplyUpdate(m_accounts[m_user], *update);
    Send("/info " + Quote("<0xA050FFFF>[<%T>] Your profile has been saved"));
}

void LobbyWorld::EnterChannel(const std::string& channel)
{
    // m_channel is set before the list is built. Chat, whispers to oneself and whois all read it
    // afterwards.
    m_channel = channel;
    std::vector<std::string> lines = {"/join " + Quote(channel)};
    for (Player* player : PlayersIn("#" + channel))
        lines.push_back("$user " + Quote(player->demo->name));
    m_lobby.SendLines(lines);
}

void LobbyWorld::Send(const std::string& line)
{
    // Nothing goes to a client that has not been let in (or to nobody at all).
    if (!m_user.empty())
        m_lobby.SendLine(line);
}

void LobbyWorld::SendLater(int minMs, int maxMs, const std::string& line)
{
    // Nothing is checked here. A line queued while logged in is dropped by Send if it falls due
    // after a disconnect.
    m_later.emplace_back(Clock::now() + std::chrono::milliseconds(Random(minMs, maxMs)), line);
}

LobbyWorld::Player* LobbyWorld::FindPlayer(const std::string& name)
{
    for (Player& player : m_players)
        if (SameName(player.demo->name, name))
            return &player;
    return nullptr;
}

// Callers pass "#" plus a channel name, which never matches the empty location of a logged-out
// player.
std::vector<LobbyWorld::Player*> LobbyWorld::PlayersIn(const std::string& location)
{
    std::vector<Player*> found;
    for (Player& player : m_players)
        if (SameName(player.location, location))
            found.push_back(&player);
    return found;
}

std::vector<LobbyWorld::Player*> LobbyWorld::OnlinePlayers()
{
    std::vector<Player*> found;
    for (Player& player : m_players)
        if (!player.location.empty())
            found.push_back(&player);
    return found;
}

std::string LobbyWorld::FindChannel(const std::string& name) const
{
    for (const std::string& channel : m_channels)
        if (SameName(channel, name))
            return channel;
    // An empty result means "no such channel". It cannot clash with a stored name, because valid
    // names are never empty.
    return {};
}

std::string LobbyWorld::Greeting(const Player& player)
{
    std::string text = Pick(player.demo->greetings);
    std::string::size_type at = text.find("{user}");
    // Only the first "{user}" is replaced. Escaping happens after the replacement, so a quote or %
    // in the user's name is escaped as well.
    if (at != std::string::npos)
        text.replace(at, 6, m_user);
    return PercentEscape(text);
}

int LobbyWorld::Random(int low, int high)
{
    // Both bounds are inclusive, and every call draws from the shared m_random.
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

}  // namespace testlobby
