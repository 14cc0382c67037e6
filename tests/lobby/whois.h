// Player profiles as the lobby sends them ("/whois" reply) and takes them back
// ("/update" command).
#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace testlobby {

// The seven values of one statistics period, as sent: victories, defeats,
// disconnects, an unshown value, position, rank, an unshown value.
using PeriodStats = std::array<std::string, 7>;

// Periods in the order of the reply: All, Week, Month, Previous Week, Previous Month.
struct GameStats {
    std::string gameId;      // "0" Quorrin, "1" Calvornis, "2" Brennock
    std::string lastPlayed;  // day number, see DayNumber
    std::array<PeriodStats, 5> periods;
};

struct Profile {
    std::string name;
    std::string playerId = "0";    // token 2, not shown by the client
    std::string registered = "0";  // token 3, not shown by the client
    std::string whereabouts;       // "#channel", "$game", or empty when offline
    std::string email;             // plain text; escaped on the way out
    std::string icq = "4294967295";  // the reply's "none"
    std::string place;             // plain text
    std::string age = "255";       // the reply's "none"
    std::string gender = "2";      // "0" male, "1" female, anything else none
    std::string description;       // plain text, may hold line feeds
    std::vector<GameStats> games;
};

// The reply's token list without the command word: name, ids, whereabouts, e-mail,
// ICQ, place, age, gender, description, then 37 tokens per game.
std::vector<std::string> WhoisTokens(const Profile& profile);
// "/whois" and every token in double quotes.
std::string WhoisLine(const Profile& profile);

// The "/update" command's seven arguments; the free texts already unescaped.
struct ProfileUpdate {
    std::string name, email, icq, place, age, gender, description;
};

// Nothing unless the line is "/update" with exactly seven arguments.
std::optional<ProfileUpdate> ParseUpdateCommand(const std::string& line);
// Takes the update's values into the profile, turning its "-1" (none) into the
// reply's forms of none and numbers into plain decimal.
void ApplyUpdate(Profile& profile, const ProfileUpdate& update);

// Days since 30 December 1899 02:00 UTC, with a fraction: the form of "last played".
std::string DayNumber(std::time_t when);

}  // namespace testlobby
