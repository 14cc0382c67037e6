/*
 * Tests decoding of the reply to a login. ParseLoginReply takes the compressed stream, and
 * DecodeLoginReply takes the inflated content. The content starts with a 4-byte status and a text
 * length. An accepted reply then has two counted strings, 44 bytes and a game table; each game is
 * an id byte and a counted name, and an 0xFF byte ends the table. A refused reply carries a reason
 * instead.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "session/login_reply.h"
#include "session/records.h"

using namespace std::string_literals;

namespace
{
std::string U32(unsigned value)
{
    return EncodeInt32(static_cast<int>(value));
}

// One game entry: the id as a single byte, then the name's byte count and the name.
std::string Game(unsigned char id, const std::string& name)
{
    return std::string(1, static_cast<char>(id)) + U32(name.size()) + name;
}

// An accepted reply's content; textLength defaults to one that bounds nothing.
std::string Accepted(const std::string& first, const std::string& welcome,
                     const std::string& games, unsigned textLength = 1000)
{
    // Status 0, the text length, the first and welcome strings each led by their byte count, 44
    // zero bytes, then the game table as given.
    return U32(0) + U32(textLength) + U32(first.size()) + first + U32(welcome.size()) + welcome +
           std::string(44, '\0') + games;
}

std::string Refused(const std::string& reason, unsigned textLength)
{
    // Status 2, the text length, then the reason with no count of its own.
    return U32(2) + U32(textLength) + reason;
}

// The largest reply content the client takes, written out rather than taken from the
// decoder's own constant: an area changed there must fail here.
constexpr size_t kReplyArea = 10240;
} // namespace

TEST(LoginReply, AcceptedReplyGivesWelcomeAndGameTable)
{
    // The 0xFF after the fourth game ends the table, so "after" is never read.
    const std::string games = Game(0, "Quorrin") + Game(2, "Brennock") +
                              Game(1, "Caf\xE9\x81") + Game(0x80, "X") + "\xFF" + Game(3, "after");
    const LoginReply reply =
        ParseLoginReply(CompressBytes(Accepted("ignored", "<*>Hi <0xFF0000FF>you<*>", games)));

    ASSERT_EQ(LoginReply::Accepted, reply.status);
    // Each <*> in the welcome is rewritten as <0xFFFFFFFF>.
    EXPECT_EQ("<0xFFFFFFFF>Hi <0xFF0000FF>you<0xFFFFFFFF>", reply.welcomeText);
    ASSERT_EQ(4u, reply.games.size());
    EXPECT_EQ(0, reply.games[0].id);
    EXPECT_EQ("Quorrin", reply.games[0].name);
    EXPECT_EQ(2, reply.games[1].id);
    EXPECT_EQ("Brennock", reply.games[1].name);
    // Each byte one character, also the bytes the code page leaves undefined.
    EXPECT_EQ(wxString(L"Caf\u00e9\u0081"), reply.games[2].name);
    // Id byte 0x80 reads as signed, giving -128.
    EXPECT_EQ(-128, reply.games[3].id);

    // Under a double-byte code page too: a pair of bytes is two characters, not one.
    const ScopedLobbyCodePage japanese(932);
    // DecodeLoginReply reads content that is not compressed.
    EXPECT_EQ(wxString::FromUTF8("\xEF\xBD\xB1??"),
              DecodeLoginReply(Accepted("", "", Game(5, "\xB1\x82\xA0"))).games.at(0).name);
}

TEST(LoginReply, RefusedReplyGivesReasonBoundedByItsContent)
{
    const struct
    {
        std::string content;
        const char* reason;
    } cases[] = {
        {Refused("translateInvalidPassword", 24), "translateInvalidPassword"},
        {Refused("translateInvalidPasswordXYZ", 24), "translateInvalidPassword"},
        {Refused("translateInvalidPassword", 0xFFFFFFFF), "translateInvalidPassword"},
        {Refused("", 50), ""},
    };
    for (const auto& c : cases)
    {
        const LoginReply reply = ParseLoginReply(CompressBytes(c.content));
        EXPECT_EQ(LoginReply::Refused, reply.status) << c.reason;
        // The reason is cut at the text length, so 24 drops the trailing XYZ. It is also cut at
        // the end of the content, so 0xFFFFFFFF keeps the whole reason.
        EXPECT_EQ(c.reason, reply.refusalReason);
    }
}

TEST(LoginReply, UnusableRepliesAreIgnored)
{
    const std::string good = CompressBytes(Accepted("", "hi", "\xFF"));
    // Four zero fields then 10240 'a' bytes, 10256 in all; it is cut below to exactly the area and
    // to one byte more.
    const std::string oversize = U32(0) + U32(0) + U32(0) + U32(0) + std::string(kReplyArea, 'a');
    const struct
    {
        const char* name;
        std::string stream;
    } cases[] = {
        {"unknown status", CompressBytes(U32(1) + U32(0) + U32(0) + U32(0))},
        {"negative status", CompressBytes(U32(0xFFFFFFFE) + U32(0) + U32(0) + U32(0))},
        {"content below 8 bytes", CompressBytes(U32(2) + "abc")},
        {"accepted without room for the first string's length", CompressBytes(U32(0) + U32(9) + "ab")},
        {"first string longer than the text length", CompressBytes(Accepted("abcd", "", "\xFF", 3))},
        {"first string longer than the content", CompressBytes(U32(0) + U32(100) + U32(100) + "ab")},
        // The bound is the content less its first 8 bytes: 13 of 20 is one too many.
        {"first string length in the content's last 8 bytes",
         CompressBytes(U32(0) + U32(1000) + U32(13) + "abcdefgh")},
        {"stream cut short", good.substr(0, good.size() - 3)},
        {"damaged stream", "\x78\x9c" "not deflate data"s},
        {"empty stream", ""},
        {"content larger than the inflation area", CompressBytes(oversize.substr(0, kReplyArea + 1))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoginReply::Ignored, ParseLoginReply(c.stream).status) << c.name;

    EXPECT_EQ(LoginReply::Accepted, ParseLoginReply(good).status);
    // Content of exactly 10240 bytes still fits, so only the one-byte excess makes the oversize
    // case ignored.
    EXPECT_EQ(LoginReply::Accepted,
              ParseLoginReply(CompressBytes(oversize.substr(0, kReplyArea))).status);
}

TEST(LoginReply, LengthsPointingPastTheContentStopAtItsEnd)
{
    const struct
    {
        const char* name;
        std::string content;
        const char* welcome;
        std::vector<const char*> games;
    } cases[] = {
        {"welcome length past the end",
         U32(0) + U32(1000) + U32(0) + U32(0x7FFFFFFF) + "Hello", "Hello", {}},
        {"welcome length field past the end", U32(0) + U32(1000) + U32(2) + "ab" + "\x05\0"s, "", {}},
        {"game name past the end", Accepted("", "w", Game(0, "A") + "\x01\xFF\xFF\xFF\x7F" "B"),
         "w", {"A"}},
        {"game length field cut off", Accepted("", "w", Game(0, "A") + "\x01\x05\0"s), "w", {"A"}},
        {"no end byte", Accepted("", "w", Game(0, "A") + Game(1, "B")), "w", {"A", "B"}},
        {"game list starts past the end", U32(0) + U32(1000) + U32(0) + U32(1) + "w", "w", {}},
        {"game list empty", Accepted("", "w", "\xFF"), "w", {}},
    };
    for (const auto& c : cases)
    {
        // A length pointing past the end clips to the end instead of rejecting the reply.
        const LoginReply reply = DecodeLoginReply(c.content);
        ASSERT_EQ(LoginReply::Accepted, reply.status) << c.name;
        EXPECT_EQ(c.welcome, reply.welcomeText) << c.name;
        ASSERT_EQ(c.games.size(), reply.games.size()) << c.name;
        for (size_t i = 0; i < c.games.size(); ++i)
            EXPECT_EQ(c.games[i], reply.games[i].name) << c.name;
    }
}

TEST(LoginReply, GameNameLookUpTakesTheLeadingNumber)
{
    // Two entries share id 1, so the look-up must return the first in the table.
    const std::vector<GameEntry> games = {
        {0, "Zero"}, {1, "One"}, {1, "Second one"}, {-128, "Negative"}};
    const struct
    {
        const char* idText;
        const char* name;
    } cases[] = {
        {"0", "Zero"},       {"1", "One"},          {"1x", "One"},
        {"  +1", "One"},     {"-128", "Negative"},  {"2", "Quorrin"},
        {"abc", "Quorrin"},  {"", "Quorrin"},       {"x1", "Quorrin"},
        {"4294967297", "Quorrin"}, {"99999999999999999999999", "Quorrin"},
    };
    // The id text is read as a leading number, allowing leading blanks and a sign and ignoring
    // trailing text. No number, an id not in the table, or one out of range gives "Quorrin".
    // 4294967297 is 2^32 + 1, which would be 1 if cut to 32 bits, yet it gives the default.
    for (const auto& c : cases)
        EXPECT_EQ(c.name, LookUpGameName(games, c.idText)) << c.idText;
    // An empty table gives the default for any id.
    EXPECT_EQ("Quorrin", LookUpGameName({}, "0"));
}
