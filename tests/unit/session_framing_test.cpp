/*
 * Tests how CutMessages splits incoming byte pieces into NUL-terminated server lines and
 * length-prefixed records, keeping partial data in FramingState::pending between calls. A record
 * is a 4-byte little-endian length that counts itself, followed by its stream; the lines here
 * begin with / or $ and end at a NUL. Each case runs on a fresh state and feeds its pieces in
 * order. It then checks the messages and that nothing is left pending.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/framing.h"
#include "session/records.h"

using namespace std::string_literals;

namespace
{
std::string Record(const std::string& stream)
{
    // The length counts its own 4 bytes: the 8-byte stream used below gives a prefix encoding 12.
    return EncodeInt32(static_cast<int>(stream.size() + 4)) + stream;
}

ReceivedMessage Line(const std::string& bytes)
{
    return {ReceivedMessage::ServerLine, bytes};
}

ReceivedMessage Rec(const std::string& bytes)
{
    return {ReceivedMessage::Record, bytes};
}

// All pieces share one state, so a message split across pieces comes out once, in arrival order.
std::vector<ReceivedMessage> Cut(FramingState& state, const std::vector<std::string>& pieces)
{
    std::vector<ReceivedMessage> out;
    for (const std::string& piece : pieces)
        CutMessages(state, piece.data(), piece.size(), out);
    return out;
}
} // namespace

// EXPECT_EQ on vectors of ReceivedMessage needs this equality; kind and bytes must both match.
bool operator==(const ReceivedMessage& a, const ReceivedMessage& b)
{
    return a.kind == b.kind && a.bytes == b.bytes;
}

// gtest calls PrintTo to show a message in a failure. Only the first 40 bytes are printed, so the
// megabyte lines stay readable.
void PrintTo(const ReceivedMessage& m, std::ostream* os)
{
    *os << (m.kind == ReceivedMessage::ServerLine ? "line[" : "record[") << m.bytes.size()
        << "] " << m.bytes.substr(0, 40);
}

TEST(Framing, CutsPiecesIntoMessages)
{
    const std::string record = Record("\x78\x9c" "stream");
    // The longest line passed, written out rather than taken from the header: a cap
    // changed there must fail here.
    const std::string longLine = "/" + std::string(1048576 - 1, 'x');
    // The longest record waited for, written out the same way.
    constexpr int kRecordCap = 1048576;
    const std::string tooLong = longLine + "y";
    const std::string chunk(64 * 1024, 'z');
    std::vector<std::string> tooLongInPieces{"/"};
    for (size_t sent = 1; sent < tooLong.size(); sent += chunk.size())
        tooLongInPieces.push_back(chunk);
    tooLongInPieces.push_back("z\0/next\0"s);
    // Lengths 47 (0x2F, "/") and 548 (0x224, "$") put a line's first byte in front.
    const std::string slashRecord = Record("\x78\x9c" + std::string(41, 's'));
    const std::string dollarRecord = Record("\x78\x9c" + std::string(542, 'd'));
    // Length 256 encodes as 00 01 00 00 and 30720 as 00 78 00 00; the two short-line cases below
    // put these bytes right after a line.
    const std::string record256 = Record(std::string(252, 'r'));
    const std::string record30720 = Record(std::string(30716, 'r'));
    // Splits input into one-byte pieces, so the length field and each line arrive across many
    // calls.
    auto bytewise = [](const std::string& bytes) {
        std::vector<std::string> pieces;
        for (char c : bytes)
            pieces.emplace_back(1, c);
        return pieces;
    };

    const struct
    {
        const char* name;
        std::vector<std::string> pieces;
        // Expected messages in order; a record's bytes exclude its 4-byte length.
        std::vector<ReceivedMessage> expected;
    } cases[] = {
        {"line split across pieces", {"/send bob", " hi\0/next\0"s}, {Line("/send bob hi"), Line("/next")}},
        {"lines and a record in one piece, in order",
         {"/a\0$b\0"s + record + "/cut\0"s},
         {Line("/a"), Line("$b"), Rec("\x78\x9c" "stream"), Line("/cut")}},
        {"empty line", {"/\0$next\0"s}, {Line("/"), Line("$next")}},
        {"record whose length begins with a slash, then a line",
         {slashRecord + "/next\0"s}, {Rec(slashRecord.substr(4)), Line("/next")}},
        {"record whose length begins with a slash, byte by byte", bytewise(slashRecord + "/x\0"s),
         {Rec(slashRecord.substr(4)), Line("/x")}},
        {"record whose length begins with a dollar, then a line", {dollarRecord + "$x\0"s},
         {Rec(dollarRecord.substr(4)), Line("$x")}},
        {"record whose length begins with a dollar, byte by byte", bytewise(dollarRecord + "$next\0"s),
         {Rec(dollarRecord.substr(4)), Line("$next")}},
        // Before the reply, a line of at most two characters at the very end of the
        // input is held: its first bytes could still be a record's length.
        {"line whose first bytes could start a record is held until they cannot",
         {"/\0"s, "/next\0"s}, {Line("/"), Line("/next")}},
        // After it, nothing can be a record's length any more.
        {"short lines after the reply, each at the end of its input",
         {record, "/x\0"s, "/\0"s, "$\0"s}, {Rec("\x78\x9c" "stream"), Line("/x"), Line("/"), Line("$")}},
        {"short line behind the reply in the same input", {record + "/x\0"s},
         {Rec("\x78\x9c" "stream"), Line("/x")}},
        // A short line and the length field of a record behind it read like a length
        // in range; the bytes after them are no zlib header (method, then check bits).
        {"short line before a record of 256 bytes", {"/\x05\0"s + record256},
         {Line("/\x05"), Rec(record256.substr(4))}},
        {"short line before a record of 30720 bytes", {"/\x05\0"s + record30720},
         {Line("/\x05"), Rec(record30720.substr(4))}},
        {"record split inside its length field", {record.substr(0, 2), record.substr(2)},
         {Rec("\x78\x9c" "stream")}},
        {"record longer than what follows, completed later",
         {record.substr(0, 7), record.substr(7, 3), record.substr(10) + "/next\0"s},
         {Rec("\x78\x9c" "stream"), Line("/next")}},
        {"record of length 4 has an empty stream", {"\x04\0\0\0/next\0"s}, {Rec(""), Line("/next")}},
        {"record length below 4 drops the rest of that input",
         {"/a\0\x03\0\0\0/lost\0"s, "/next\0"s}, {Line("/a"), Line("/next")}},
        {"record length 0 drops the carried-over part too",
         {"\0\0"s, "\0\0/lost\0"s, "/next\0"s}, {Line("/next")}},
        {"garbage reads as an absurd length and is dropped",
         {"hello world\0/lost\0"s, "/next\0"s}, {Line("/next")}},
        {"record length just over the cap is dropped",
         {EncodeInt32(kRecordCap + 1) + "abc", "/next\0"s}, {Line("/next")}},
        {"record of exactly the cap is waited for",
         {EncodeInt32(kRecordCap), std::string(kRecordCap - 4, 'r')},
         {Rec(std::string(kRecordCap - 4, 'r'))}},
        {"line of exactly the cap passes", {longLine, "\0"s}, {Line(longLine)}},
        {"overlong line in one piece is dropped up to its NUL",
         {tooLong + "\0/next\0"s}, {Line("/next")}},
        {"overlong line across pieces is dropped up to its NUL", tooLongInPieces,
         {Line("/next")}},
    };
    for (const auto& c : cases)
    {
        // A fresh state per case keeps leftovers of one case from feeding the next.
        FramingState state;
        EXPECT_EQ(c.expected, Cut(state, c.pieces)) << c.name;
        // The carry-over must end empty, including after dropped overlong lines and bad lengths.
        EXPECT_EQ("", state.pending) << c.name;
    }
}

TEST(Framing, CarryOverStaysBoundedWhileALineNeverEnds)
{
    FramingState state;
    std::vector<ReceivedMessage> out;
    const std::string chunk(100 * 1000, 'a');
    // A lone "$" opens a line that the following 5,000,000 bytes of 'a' never end.
    CutMessages(state, "$", 1, out);
    for (int i = 0; i < 50; ++i)
    {
        CutMessages(state, chunk.data(), chunk.size(), out);
        // However much of the unfinished line arrives, the carry-over never grows past
        // kMaxLineLength.
        ASSERT_LE(state.pending.size(), kMaxLineLength) << i;
    }
    // No message comes out, since the line is never closed by a NUL.
    EXPECT_TRUE(out.empty());
}
