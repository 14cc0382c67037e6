/*
 * Holds the fixed data of the standalone lobby in function-local static tables, each built on its
 * first call and then returned by const reference, so every caller shares one copy that lives
 * until the program ends. LobbyWorld builds one player per DemoPlayers entry and keeps a pointer
 * to that entry. It copies the standing channels as its starting channel list and enters the first
 * of them when a user logs in.
 */
#include "demo_players.h"

namespace testlobby {

// Each entry fills DemoPlayer in field order: name, colour, game, channel, email, icq, place, age,
// gender, description, then the chat, whisper, answer and greeting lists. For example, Jonna
// starts in "Quorrin Veterans" with no email. Halvard and Pim have an empty channel, so they start
// logged out. Kestrel's age 0 and Pim's gender 2 mean "not given". Place names with non-ASCII
// letters are written as single \x bytes, matching the header's Windows-1252 note. The closing
// quote right after each escape keeps it to one byte.
const std::vector<DemoPlayer>& DemoPlayers()
{
    // Colour codes are 0xAABBGGRR: green, orange, cyan, magenta, yellow, red, sky
    // blue, pink.
    static const std::vector<DemoPlayer> players = {
        {"Mira", "<0xFF00FF00>", 1, "Selvane", "mira@example.org", "", "Troms\xF8", 27, 1,
         "Calvornis since the first beta.\nAlways up for a team game.",
         {"anyone up for a round of Calvornis?", "gg everyone, that last match was close",
          "the new Brennock map is gorgeous, have you tried it?", "brb, tea",
          "who wants to team up for the weekend ladder?"},
         {"hey, want to team up for a Calvornis game later?",
          "psst, Rook is on a winning streak, somebody has to stop him"},
         {"sure, give me five minutes", "haha, yes!", "sorry, I'm about to start a match"},
         {"hi {user}, welcome to Selvane!", "{user}: yes?"}},
        {"Tobias", "<0xFF0080FF>", 0, "Selvane", "tobias.k@example.net", "30512847",
         "Hamburg", 34, 0, "Quorrin 2v2 specialist. No rushing, please.",
         {"Quorrin 2v2 anyone? I need a partner who doesn't rush",
          "lost to a tower rush again...",
          "patch notes are up, they finally fixed the bridge bug", "haha",
          "does anyone know when the next tournament starts?"},
         {"thanks for the game yesterday, good teamwork!"},
         {"sounds good", "not tonight, sorry", "ok, I'll send you an invite"},
         {"evening {user}", "{user}, did you see the patch notes?"}},
        {"Kestrel", "<0xFFFFFF00>", 2, "Selvane", "kestrel@example.com", "", "Leeds", 0, 2,
         "Brennock ranked. Map tips on request.",
         {"Brennock ranked is wild tonight",
          "if anyone needs tips for the Ashfall map, just whisper me", "GL HF all", "lol",
          "my connection keeps dropping, sorry if I disconnect"},
         {"if you ever want a Brennock practice game, just ask"},
         {"sure thing", "give me a sec", ":)"},
         {"o/ {user}"}},
        {"Jonna", "<0xFFFF00FF>", 1, "Quorrin Veterans", "", "", "Malm\xF6", 22, 1, "",
         {"hello Selvane!", "who's hosting tonight?", "I'll be on voice in 10 minutes",
          "nice one!", "that was a 45 minute game, I need a break"},
         {"are you in the league this season?"},
         {"great!", "maybe later", "yes please"},
         {"hey {user}!"}},
        {"Halvard", "<0xFF00FFFF>", 0, "", "halvard@example.org", "114477001", "Bergen", 41,
         0, "Old Quorrin hand. Ask me about the east pass.",
         {"evening all", "still looking for a fourth for Quorrin",
          "anyone seen Rook today?", "don't trust the east pass on Frostmere"},
         {"we're one short for a Quorrin 4-player game, interested?"},
         {"excellent", "I'll hold a slot for you", "no worries"},
         {"good evening, {user}"}},
        {"Rook", "<0xFF4040FF>", 2, "Brennock Arena", "", "", "", 19, 0,
         "Undefeated. Mostly.",
         {"who dares to duel me?", "undefeated this week :)", "rematch?",
          "ok ok, I'll play fair"},
         {"duel? winner buys the next round"},
         {"ha, we'll see", "bring it on", "scared? :)"},
         {"{user}! finally someone to beat"}},
        {"Ysolde", "<0xFFFFA040>", 1, "Selvane", "ysolde@example.org", "", "Lyon", 30, 1,
         "Calvornis league organiser. Be kind.",
         {"welcome back everyone", "Calvornis league signups close on Sunday",
          "please keep it friendly, folks", "the wiki has a great guide for beginners"},
         {"hi! if you have questions about the league, just ask me"},
         {"happy to help", "you're welcome", "see the league channel for the schedule"},
         {"welcome, {user} :)"}},
        {"Pim", "<0xFFC080FF>", 0, "", "", "", "", 16, 2, "new here!",
         {"hi, I'm new here, how do I join a game?", "thanks!", "is Quorrin hard to learn?",
          "oh I see, the game list is on the left?"},
         {"sorry to bother you, how do I whisper someone?"},
         {"oh, thanks!", "that worked :)", "cool"},
         {"hi {user}, are you new too?"}},
    };
    // The table is static, so pointers to its entries stay valid for the whole run. LobbyWorld's
    // players depend on this.
    return players;
}

// Order matters: LobbyWorld::HandleLogin enters front(), and the login's "$channel" lines follow
// this order. That is why a world test expects "$channel \"Selvane\"" first.
const std::vector<std::string>& StandingChannels()
{
    static const std::vector<std::string> channels = {
        "Selvane", "Quorrin Veterans", "Calvornis", "Brennock Arena", "Newcomers"};
    return channels;
}

const std::vector<std::string>& PassingChannels()
{
    static const std::vector<std::string> channels = {"Night Owls", "Trading Post",
                                                      "Ladder Talk", "Team Finder"};
    return channels;
}

const std::vector<std::string>& GameSessions()
{
    static const std::vector<std::string> games = {"Frostmere duel", "Quorrin 2v2 #14",
                                                   "Calvornis Ladder #7", "Ashfall 3v3",
                                                   "Brennock practice"};
    return games;
}

const std::vector<std::string>& AdminMessages()
{
    static const std::vector<std::string> messages = {
        "Server maintenance tonight at 23:00 UTC, expect a short downtime.",
        "The Calvornis spring league starts on Saturday. Sign up in the Calvornis channel!",
        "Please report cheaters to the moderators with the player name and the time.",
        "Welcome to all new players! Be nice and have fun.",
    };
    return messages;
}

}  // namespace testlobby
