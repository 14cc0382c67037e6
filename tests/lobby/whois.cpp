/*
 * Builds the lobby's "/whois" reply from a Profile and reads the client's "/update" command back
 * into one. WhoisTokens flattens the profile into a token list, percent-escaping the free texts so
 * they can sit inside double quotes, and WhoisLine quotes each token after the command word.
 * ParseUpdateCommand splits and unescapes an update line, and ApplyUpdate folds it into a profile,
 * turning numbers that are not whole or are out of range into the reply's forms of none. DayNumber
 * produces the fractional day count used for last-played values.
 */
#include "whois.h"

#include <cstdio>
#include <cstdlib>

#include "wire.h"

namespace testlobby {

std::vector<std::string> WhoisTokens(const Profile& profile)
{
    // Only e-mail, place and description are escaped here; the other tokens go out as stored.
    std::vector<std::string> tokens = {
        profile.name,  profile.playerId,    profile.registered,
        profile.whereabouts, PercentEscape(profile.email), profile.icq,
        PercentEscape(profile.place), profile.age, profile.gender,
        PercentEscape(profile.description)};
    // Each game adds its id, its last-played value and 5 periods of 7 values: 2 + 5 × 7 = 37
    // tokens.
    for (const GameStats& game : profile.games) {
        tokens.push_back(game.gameId);
        tokens.push_back(game.lastPlayed);
        for (const PeriodStats& period : game.periods)
            tokens.insert(tokens.end(), period.begin(), period.end());
    }
    return tokens;
}

std::string WhoisLine(const Profile& profile)
{
    std::string line = "/whois";
    for (const std::string& token : WhoisTokens(profile))
        line += ' ' + Quote(token);
    return line;
}

std::optional<ProfileUpdate> ParseUpdateCommand(const std::string& line)
{
    std::vector<std::string> args = SplitArguments(line);
    // args[0] is the command word, so 8 entries means exactly seven arguments; a quoted argument
    // that holds blanks still counts as one.
    if (args.size() != 8 || args[0] != "/update")
        return std::nullopt;
    return ProfileUpdate{args[1], PercentUnescape(args[2]), args[3],
                         PercentUnescape(args[4]), args[5], args[6],
                         PercentUnescape(args[7])};
}

namespace {
// The decimal value of a whole-number text, or nothing.
std::optional<long> WholeNumber(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot read, so any leftover such as "12a" means the
    // text is not a whole number; "-1" does parse, to -1.
    if (*end != '\0')
        return std::nullopt;
    return value;
}
}  // namespace

void ApplyUpdate(Profile& profile, const ProfileUpdate& update)
{
    profile.email = update.email;
    profile.place = update.place;
    profile.description = update.description;

    std::optional<long> icq = WholeNumber(update.icq);
    // For example "-1" becomes "4294967295" and "007" becomes "7".
    profile.icq = icq && *icq >= 0 ? std::to_string(*icq) : "4294967295";
    std::optional<long> age = WholeNumber(update.age);
    // Ages outside 0 to 99, for example "100" or "-1", become "255".
    profile.age = age && *age >= 0 && *age <= 99 ? std::to_string(*age) : "255";
    profile.gender = update.gender == "0" || update.gender == "1" ? update.gender : "2";
}

std::string DayNumber(std::time_t when)
{
    // 25569 days lie between 30 December 1899 and 1 January 1970; the day number's
    // origin sits two hours into its first day.
    double days = static_cast<double>(when) / 86400.0 + 25569.0 - 2.0 / 24.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", days);
    return text;
}

}  // namespace testlobby
