// The people and texts of the standalone lobby: who is around, what they say.
#pragma once

#include <string>
#include <vector>

namespace testlobby {

struct DemoPlayer {
    std::string name;
    std::string colour;   // colour code put in front of the player's channel text
    int game;             // favourite game: 0 Quorrin, 1 Calvornis, 2 Brennock
    std::string channel;  // where the player is at start; empty: not logged in
    std::string email;
    std::string icq;      // empty: none
    std::string place;    // Windows-1252
    int age;              // 0 when not given
    int gender;           // 0 male, 1 female, 2 not given
    std::string description;
    std::vector<std::string> chat;       // said in the channel now and then
    std::vector<std::string> whispers;   // whispered to the user unasked
    std::vector<std::string> answers;    // whispered back when the user whispers
    std::vector<std::string> greetings;  // "{user}" stands for the user's name
};

const std::vector<DemoPlayer>& DemoPlayers();

// Channels that always exist, "Selvane" first: the user starts there.
const std::vector<std::string>& StandingChannels();
// Channels that open and close while the lobby runs.
const std::vector<std::string>& PassingChannels();
// Names of running games, for players who leave the channel to play.
const std::vector<std::string>& GameSessions();
const std::vector<std::string>& AdminMessages();

}  // namespace testlobby
