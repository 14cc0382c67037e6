// Cutting the bytes the server sends into messages. The stream holds two kinds:
// - a server line: starts with "/" or "$" and ends with a NUL byte;
// - a record: a u32 little-endian length T of the whole record (these 4 bytes
//   included) followed by T - 4 bytes of a zlib stream. The only record the server
//   sends is the login reply (see login_reply.h), once per connection.
// Whatever does not start with "/" or "$" is a record. While the login reply is still
// awaited, so is a message that does but whose first four bytes give a length from 6
// to kMaxRecordLength followed by a zlib header (the low byte of a reply's length can
// be either character); until its first six bytes have arrived such a message waits.
// Once a record has been cut, no reply can come any more, and a message that starts
// with "/" or "$" is a line as soon as its NUL has arrived, however short it is.
//
// TCP keeps no write boundaries, so a message cut off at the end of one input
// notification is kept in the framing state and completed by the next one.
//
// Use from the socket's input handler:
//
//     std::vector<ReceivedMessage> messages;
//     CutMessages(m_framing, buffer, count, messages);
//     for (const ReceivedMessage& m : messages)
//         if (m.kind == ReceivedMessage::ServerLine)
//             HandleServerLine(FromLobbyBytes(m.bytes));
//         else
//             ... ParseLoginReply(m.bytes) ...
//
// Start a fresh state when a new connection starts: bytes of the old one must not
// prefix the new one's, and the new one's reply is awaited again. CutMessages has
// finished with the state before it returns, so handling a message may run a nested
// event loop that calls it again.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ReceivedMessage
{
    enum Kind
    {
        ServerLine, // bytes: the line from its "/" or "$" up to, not including, its NUL
        Record      // bytes: the record's zlib stream, without its length field
    };
    Kind kind;
    std::string bytes;
};

// Nothing legitimate comes near these; they bound what a broken or hostile peer can
// make the client hold. A line longer than kMaxLineLength is dropped up to and
// including its NUL, wherever that NUL arrives. A record whose length is below 4
// (it could never advance) or above kMaxRecordLength ends the framing of this input:
// its remaining bytes and the carry-over are dropped.
constexpr size_t kMaxLineLength = 1u << 20;
constexpr size_t kMaxRecordLength = 1u << 20;

// The most the socket's input handler reads per notification: what stays unread is
// reported again on a later turn of the event loop, so a burst is handled in slices.
constexpr size_t kInputSlice = 16 * 1024;

// What the cutter keeps between the pieces of one connection's input.
struct FramingState
{
    // The start of a message still incomplete. Opaque: only its size means anything
    // outside the cutter.
    std::string pending;
    // No record has been cut yet on this connection, so the login reply can still come.
    bool replyAwaited = true;
};

// Appends the complete messages of the carry-over + data to `out`, in order, and keeps
// in `state` what is still incomplete.
void CutMessages(FramingState& state, const char* data, size_t size,
                 std::vector<ReceivedMessage>& out);
