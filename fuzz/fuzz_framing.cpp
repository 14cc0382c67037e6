// Received bytes → messages → login reply or server line, with the input arriving in
// pieces the fuzzer chooses, as TCP may deliver it.
//
// Byte 0: bits 0-6 pick the piece size (0: all at once, else 1..64 bytes). With bit 7
// set, bytes 1-2 (a little-endian count) and byte 3 ask for a long run: the body's byte
// at position byte 3 (modulo the body's size) gets 32 times the count more copies, so
// that inputs of a few bytes reach the 1 MiB caps. The rest is the body.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "session/framing.h"
#include "session/login_reply.h"
#include "session/server_line.h"

namespace
{
// The longest line the client takes, written out rather than taken from the header: a
// cap changed there must fail here.
constexpr size_t kLongestLine = 1048576;

// A run reaches a little past the caps and no further: longer ones only cost time.
constexpr size_t kRunSteps = 0x8800;
static_assert(32 * (kRunSteps - 1) > kLongestLine + 0x8000 &&
              32 * (kRunSteps - 1) > kMaxRecordLength + 0x8000);
// More pieces than this and a long run would cost seconds; the cuts stay arbitrary.
constexpr size_t kMostPieces = 512;

wxString FirstGameName(const std::vector<GameEntry>& games, int id)
{
    for (const GameEntry& game : games)
        if (game.id == id)
            return game.name;
    return "Quorrin";
}

// What holds for every message, and what the client then makes of it. The splitter and
// the reply parser get messages of the sizes short inputs make; longer ones cost much
// under the sanitizers and tell those parsers nothing new.
void Check(const ReceivedMessage& message)
{
    constexpr size_t kParsedSize = 4096;
    if (message.kind == ReceivedMessage::ServerLine)
    {
        const std::string& line = message.bytes;
        if (line.empty() || (line[0] != '/' && line[0] != '$') ||
            line.find('\0') != std::string::npos || line.size() > kLongestLine)
            __builtin_trap();
        if (line.size() > kParsedSize)
            return;
        const wxArrayString args = SplitServerLine(FromLobbyBytes(line));
        if (args.empty())
            __builtin_trap(); // the dispatcher relies on argument 0 existing
        return;
    }
    if (message.bytes.size() > kMaxRecordLength - 4)
        __builtin_trap();
    if (message.bytes.size() > kParsedSize)
        return;
    const LoginReply reply = ParseLoginReply(message.bytes);
    if (LookUpGameName(reply.games, "1") != FirstGameName(reply.games, 1))
        __builtin_trap();
}
} // namespace

// A line of exactly the longest length comes out whole and one a byte longer is dropped.
// Inputs rarely make lines that long, and the checks above could not tell that a line
// should have come out.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (const size_t length : {kLongestLine, kLongestLine + 1})
    {
        const std::string line = "/" + std::string(length - 1, 'x');
        const std::string input = line + '\0' + "/next" + '\0';
        FramingState state;
        std::vector<ReceivedMessage> messages;
        CutMessages(state, input.data(), input.size(), messages);
        const bool shown = length <= kLongestLine;
        if (messages.size() != (shown ? 2u : 1u) || messages.back().bytes != "/next" ||
            (shown && messages.front().bytes != line))
            __builtin_trap();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool longRun = (data[0] & 0x80) != 0;
    const size_t header = longRun ? 4 : 1;
    if (size < header)
        return 0;
    const char* body = reinterpret_cast<const char*>(data + header);
    const size_t bodySize = size - header;
    size_t at = 0, count = 0;
    if (longRun && bodySize > 0)
    {
        at = data[3] % bodySize;
        count = 32 * ((data[1] | size_t(data[2]) << 8) % kRunSteps);
    }
    // The stream is the body with `count` more copies of its byte at `at`, made piece by
    // piece into one reused buffer: a long run costs no allocation of its own.
    const size_t total = bodySize + count;
    const char fill = count > 0 ? body[at] : '\0';
    // Bytes [from, from + n) of the stream, segment by segment.
    const auto copy = [&](size_t from, size_t n, char* to) {
        const size_t head = from < at ? std::min(n, at - from) : 0;
        if (head > 0)
            std::memcpy(to, body + from, head);
        from += head, to += head, n -= head;
        const size_t run = from < at + count ? std::min(n, at + count - from) : 0;
        std::memset(to, fill, run);
        from += run, to += run, n -= run;
        if (n > 0)
            std::memcpy(to, body + (from - count), n);
    };
    const size_t choice = data[0] & 0x7F;
    size_t piece = choice == 0 ? total : (choice % 64) + 1;
    piece = std::max({piece, total / kMostPieces, size_t(1)});
    static std::string buffer;

    const size_t mostPending = std::max(kLongestLine, kMaxRecordLength);
    // Each input is a new connection, but the carry-over's buffer is only emptied, not
    // made anew: a fresh string per input would map new pages at each of its doublings
    // to 1 MiB under the sanitizer's allocator, which took eight times the rest of the work.
    static FramingState state;
    state.pending.clear();
    state.replyAwaited = true;
    std::vector<ReceivedMessage> messages;
    for (size_t offset = 0; offset < total; offset += piece)
    {
        buffer.resize(std::min(piece, total - offset));
        copy(offset, buffer.size(), buffer.data());
        messages.clear();
        CutMessages(state, buffer.data(), buffer.size(), messages);
        if (state.pending.size() > mostPending)
            __builtin_trap(); // a peer that never ends a message must not grow the carry-over
        for (const ReceivedMessage& message : messages)
            Check(message);
    }
    return 0;
}
