// Decoding the server's login reply: a zlib stream whose content (at most
// kLoginReplyArea bytes, all integers little-endian) is
//   int32 status (0 accepted, 2 refused, anything else: ignore), u32 N, then
//   refused: the reason, n bytes, where n = min(N, content size - 8);
//   accepted: u32 LA, LA bytes (unused), u32 LB, LB bytes of welcome text,
//             44 unread bytes, game records {id byte, u32 L, L name bytes}
//             ended by the id byte 0xFF.
// The decoder never reads past the content, whatever its lengths say.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <wx/string.h>

#include "session/game_entry.h"

// The largest reply content the client accepts; a stream that inflates to more is skipped.
constexpr size_t kLoginReplyArea = 10240;

struct LoginReply
{
    enum Status
    {
        Ignored,  // damaged, too large, too short, unknown status or a bad first string
        Accepted,
        Refused
    };
    Status status = Ignored;

    // Refused: the reason, converted from the lobby code page (empty if it cannot be).
    wxString refusalReason;

    // Accepted: the welcome text as a chat template, its "<*>" already made white
    // ("<0xFFFFFFFF>"); a text running past the content is cut at its end.
    wxString welcomeText;

    // Accepted: the game table in the reply's order. The list ends at 0xFF, at the end
    // of the content, or before a record that does not fit in it. Ids are the id byte
    // taken as signed, so 0x80 to 0xFE give -128 to -2.
    std::vector<GameEntry> games;
};

// The reply from its record's zlib stream (ReceivedMessage::bytes of a Record).
LoginReply ParseLoginReply(const std::string& stream);

// The reply from its already inflated content.
LoginReply DecodeLoginReply(const std::string& content);

// The name of the first game whose id equals the leading decimal number of idText
// (leading blanks and a sign allowed, anything after the digits ignored); "Quorrin"
// when there is no number, it is out of range, or no game has it.
wxString LookUpGameName(const std::vector<GameEntry>& games, const wxString& idText);
