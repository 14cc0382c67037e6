// The test lobby checked from the client's side of a real socket: if it framed or
// recorded wrongly, every GUI test built on it would test the wrong thing.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cp1252.h"
#include "lobby_world.h"
#include "support/sanitizer_slowdown.h"
#include "test_lobby.h"
#include "whois.h"
#include "wire.h"

using namespace testlobby;
using namespace std::string_literals;

namespace {

// Every deadline in this file scales 5000 ms by kSanitizerSlowdown. This covers the client reads
// and the lobby's Wait calls, so sanitizer builds get proportionally more time.
constexpr int kTimeoutMs = 5000 * kSanitizerSlowdown;

// The client's side of one connection, reading with deadlines.
class RawClient {
public:
    // Connects to the loopback address at the lobby's port. The port is turned into network byte
    // order by htons. Failure does not throw; it only shows up as Connected() returning false.
    explicit RawClient(std::uint16_t port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // Closing the socket is how tests end a connection. Letting a RawClient go out of scope is
    // what the lobby sees as a disconnect.
    ~RawClient() { ::close(m_fd); }

    bool Connected() const { return m_connected; }
    // MSG_NOSIGNAL keeps a send to an already closed peer from raising SIGPIPE and ending the test
    // process. The result of the send is not checked.
    void Send(const std::string& bytes) { ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void Login(const std::string& name, const std::string& password)
    {
        // The identification record and the login record go out in a single write, identification
        // first.
        Send(kIdentificationRecord + BuildLoginRecord(name, password));
    }

    // One read of whatever is there within the deadline; empty on time-out or end.
    std::string ReadSome(int timeoutMs = kTimeoutMs)
    {
        // A poll result of zero (time-out) or below (error) both return empty without touching
        // m_ended.
        pollfd fd{m_fd, POLLIN, 0};
        if (::poll(&fd, 1, timeoutMs) <= 0)
            return {};
        char buffer[65536];
        ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        // recv returns 0 when the peer has closed and a negative value on error. Either way
        // m_ended is set, so ReadBytes and WaitForEnd stop waiting for more.
        if (n <= 0) {
            m_ended = true;
            return {};
        }
        return std::string(buffer, static_cast<std::size_t>(n));
    }
    // Reads until at least so many bytes have arrived in all.
    std::string ReadBytes(std::size_t count)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        // Reads in 100 ms slices until enough bytes are buffered, the peer has ended, or the
        // deadline passes. Surplus bytes stay in m_pending for the next call, so a record and the
        // lines that arrived in the same read are not lost. On time-out or end the result is
        // shorter than count.
        while (m_pending.size() < count && !m_ended &&
               std::chrono::steady_clock::now() < deadline)
            m_pending += ReadSome(100);
        std::string taken = m_pending.substr(0, count);
        m_pending.erase(0, taken.size());
        return taken;
    }
    // A whole record: its length field tells how much to read.
    std::string ReadRecord()
    {
        // The length field counts the whole record including its own 4 bytes. The 36-byte
        // identification record carries 36, so 32 more bytes are read after the head.
        // InflateRecord relies on the same rule.
        std::string head = ReadBytes(4);
        if (head.size() < 4)
            return {};
        return head + ReadBytes(DecodeU32(head, 0) - 4);
    }
    std::string ReadLine()
    {
        std::string line;
        // Lines end in a NUL byte, which is consumed but not returned. A time-out or end also
        // stops the loop, so an empty result can mean an empty line or that nothing arrived.
        for (std::string byte = ReadBytes(1); !byte.empty() && byte[0] != '\0'; byte = ReadBytes(1))
            line += byte;
        return line;
    }
    bool WaitForEnd()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
        // Bytes that arrive while waiting are kept in m_pending. The result is true only if the
        // close was seen before the deadline.
        while (!m_ended && std::chrono::steady_clock::now() < deadline)
            m_pending += ReadSome(100);
        return m_ended;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    bool m_ended = false;
    std::string m_pending;
};

std::string InflateRecord(const std::string& record)
{
    // A length field that does not match the record's size, and a payload that fails to inflate,
    // both give an empty string. Callers therefore cannot tell the two apart.
    if (record.size() < 4 || DecodeU32(record, 0) != record.size())
        return {};
    return Inflate(record.substr(4)).value_or(std::string());
}

std::string ReplyReason(const std::string& payload)
{
    // A reply payload starts with a 32-bit type: 0 for accepted (checked in the login tests), 2
    // for a refusal. That is followed by the reason's length and then the reason itself at offset
    // 8. Anything else returns a marker text that shows up readably in a failed EXPECT_EQ.
    if (payload.size() < 8 || DecodeU32(payload, 0) != 2)
        return "<not a refusal>";
    return payload.substr(8, DecodeU32(payload, 4));
}

class LobbyTest : public testing::Test {
protected:
    // Each test gets a new TestLobby. Because ASSERT_TRUE is inside SetUp, a failed Start aborts
    // the test before its body runs.
    void SetUp() override { ASSERT_TRUE(lobby.Start()); }
    TestLobby lobby;
};

}  // namespace

TEST(LobbyWire, IdentificationRecordCarriesTheClientIdentity)
{
    ASSERT_EQ(kIdentificationRecord.size(), 36u);
    std::string payload = InflateRecord(kIdentificationRecord);
    // The explicit length of 23 keeps the NUL bytes embedded in the literal, which a plain
    // char-pointer string would cut off. The payload must equal these bytes exactly.
    const std::string expected("\x3c\xa3\x34\x72\xd7\xfb\xe1\x7a\x01\x29\x38\x93\x32\xe6\x05\xfb"
                               "\x03\x00\x00\x00VXO",
                               23);
    EXPECT_EQ(payload, expected);
}

// Reads an accepted reply the way the client must: fixed offsets, 44 skipped bytes,
// games up to the 0xFF byte, every field inside the inflated size.
TEST(LobbyWire, AcceptedReplyLaysOutItsFieldsAtTheClientsOffsets)
{
    AcceptedReply reply = DefaultAcceptedReply();
    std::string payload = InflateRecord(BuildAcceptedReply(reply));
    ASSERT_GE(payload.size(), 8u);
    EXPECT_EQ(DecodeU32(payload, 0), 0u);
    // The word at 4 counts everything after the first 8 bytes. A payload of 100 bytes must
    // therefore carry 92 there.
    EXPECT_EQ(DecodeU32(payload, 4), payload.size() - 8);
    std::uint32_t la = DecodeU32(payload, 8);
    EXPECT_EQ(payload.substr(12, la), reply.firstString);
    std::uint32_t lb = DecodeU32(payload, 12 + la);
    std::string welcome = payload.substr(16 + la, lb);
    EXPECT_NE(welcome.find("<*>"), std::string::npos);
    // The welcome text is compared in both encodings at the same offset. This only holds while
    // nothing before the heading becomes multi-byte UTF-8. The dash checks that the CP1252 byte
    // converts to U+2013.
    EXPECT_EQ(Cp1252ToUtf8(welcome).find("Ostranet<*> \u2013 the lobby"),
              welcome.find("Ostranet"));

    std::vector<std::pair<int, std::string>> games;
    // The games start after 8 header bytes, two length-prefixed strings of 4 + la and 4 + lb
    // bytes, and the 44 skipped bytes: 8 + 4 + la + 4 + lb + 44 = 60 + la + lb. Each game is a
    // 1-byte id, a 32-bit length and the name, so "Quorrin" takes 5 + 7 = 12 bytes.
    std::size_t at = 60 + la + lb;
    // The cast matters because char may be signed. Without it, the 0xFF end byte would compare as
    // -1 and never match.
    while (at < payload.size() && static_cast<unsigned char>(payload[at]) != 0xFF) {
        std::uint32_t length = DecodeU32(payload, at + 1);
        games.emplace_back(payload[at], payload.substr(at + 5, length));
        at += 5 + length;
    }
    EXPECT_EQ(at, payload.size() - 1) << "the list ends with the last byte";
    std::vector<std::pair<int, std::string>> expected = {
        {0, "Quorrin"}, {1, "Calvornis"}, {2, "Brennock"}};
    EXPECT_EQ(games, expected);
}

TEST(LobbyWire, LoginRecordRoundTripsAndRejectsMalformedPayloads)
{
    std::optional<LoginPayload> login =
        ParseLoginPayload(InflateRecord(BuildLoginRecord("J\xF6rg", "")));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->name, "J\xF6rg");
    EXPECT_EQ(login->password, "");

    // A minimal valid payload: name "a", password "b", then two 32-bit reserved words that must be
    // present and must end the payload. Most of the bad cases below are this payload with one
    // thing changed.
    std::string good = EncodeU32(1) + "a" + EncodeU32(1) + "b" + EncodeU32(0) + EncodeU32(0);
    const std::string bad[] = {
        good.substr(0, good.size() - 1),                     // a reserved field cut short
        good + "x",                                          // trailing bytes
        EncodeU32(50) + "a" + EncodeU32(0) + EncodeU32(0),   // name longer than the payload
        std::string(),
    };
    for (const std::string& payload : bad)
        EXPECT_FALSE(ParseLoginPayload(payload)) << testing::PrintToString(payload);
}

TEST(LobbyWire, SplitsArgumentsLikeTheProtocol)
{
    struct Case {
        std::string line;
        std::vector<std::string> args;
    };
    // Quoted arguments keep their inner spaces, while spaces between arguments collapse. An
    // unclosed quote runs to the end of the line, and a quote inside an unquoted word stays
    // literal. An empty line still yields one empty argument, which LobbyWorld::HandleCommand
    // relies on when it reads args[0] without a check.
    const Case cases[] = {
        {"/msg \"Bob Smith\"  \"a  b\"", {"/msg", "Bob Smith", "a  b"}},
        {"/join \"open", {"/join", "open"}},
        {"/x \"\"\"\"", {"/x", "", ""}},
        {"/x a\"b ", {"/x", "a\"b"}},
        {"", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitArguments(c.line), c.args) << c.line;
}

TEST(LobbyWire, Cp1252ConvertsBothWaysAndRefusesWhatItCannotHold)
{
    // Utf8ToCp1252 returns an optional. It is empty for a character CP1252 lacks and for a lead
    // byte with no continuation byte, as in the last two checks. Going the other way, 0x81, which
    // has no CP1252 character, becomes U+FFFD.
    EXPECT_EQ(Utf8ToCp1252("\u20ac \u00e9 \u2013"), std::string("\x80 \xE9 \x96"));
    EXPECT_EQ(Cp1252ToUtf8("\x80\xE9\x96"), "\u20ac\u00e9\u2013");
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\uFFFD");
    EXPECT_FALSE(Utf8ToCp1252("\u4e2d"));
    EXPECT_FALSE(Utf8ToCp1252("\xC3"));
}

TEST(LobbyWire, WhoisRepliesHoldElevenTokensAndThirtySevenPerGame)
{
    Profile profile;
    profile.name = "Bob";
    profile.email = "a\"b%c";
    // Percent-escaping turns the email "a\"b%c" into "a%22b%25c". That is token 4 here, counted
    // without the command word.
    EXPECT_EQ(WhoisTokens(profile).size(), 10u);  // the command word makes 11
    profile.games.resize(2);
    std::vector<std::string> tokens = WhoisTokens(profile);
    EXPECT_EQ(tokens.size(), 10u + 2 * 37);
    EXPECT_EQ(tokens[4], "a%22b%25c");
    EXPECT_EQ(SplitArguments(WhoisLine(profile)).size(), 11u + 2 * 37);

    // The escaped "%22" is decoded back to a quote on apply. Checked case by case: an icq of "-1"
    // is stored as 4294967295, age "07" is stored as "7", and a gender of "-1" becomes "2" (not
    // given). An update with too few fields does not parse.
    std::optional<ProfileUpdate> update =
        ParseUpdateCommand("/update \"Bob\" \"x%22y\" \"-1\" \"here\" \"07\" \"-1\" \"hi\"");
    ASSERT_TRUE(update);
    ApplyUpdate(profile, *update);
    EXPECT_EQ(profile.email, "x\"y");
    EXPECT_EQ(profile.icq, "4294967295");
    EXPECT_EQ(profile.age, "7");
    EXPECT_EQ(profile.gender, "2");
    EXPECT_FALSE(ParseUpdateCommand("/update \"Bob\" \"x\""));
}

TEST_F(LobbyTest, AcceptsAKnownAccountAndSendsTheLinesAfterTheReplyInOneGo)
{
    // The lines must arrive after the reply record, in order, which the two ReadLine calls check.
    // Received() must hold exactly the bytes the client wrote.
    lobby.SetLinesAfterLogin({"$channel \"Selvane\"", "/join \"Selvane\""});
    RawClient client(lobby.Port());
    ASSERT_TRUE(client.Connected());
    client.Login("alice", "secret");

    std::string payload = InflateRecord(client.ReadRecord());
    ASSERT_GE(payload.size(), 8u);
    EXPECT_EQ(DecodeU32(payload, 0), 0u);
    EXPECT_EQ(client.ReadLine(), "$channel \"Selvane\"");
    EXPECT_EQ(client.ReadLine(), "/join \"Selvane\"");
    EXPECT_TRUE(lobby.LoggedIn());
    std::vector<LoginAttempt> logins = lobby.Logins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].name, "alice");
    EXPECT_EQ(logins[0].password, "secret");
    EXPECT_EQ(logins[0].reply, "accepted");
    EXPECT_EQ(lobby.Received(), kIdentificationRecord + BuildLoginRecord("alice", "secret"));
}

TEST_F(LobbyTest, RefusesWithTheReasonTheModeOrTheAccountsCallFor)
{
    struct Case {
        const char* mode;  // "check" or a reason to force
        std::string name, password, reason;
    };
    // The cases share one lobby, so the mode is set again before each connection. Each RawClient
    // closes at the end of its iteration. In "check" mode, alice/secret is the known account, and
    // a space in a name is refused as invalid characters. The other modes force their reason even
    // for demo/demo.
    const Case cases[] = {
        {"check", "alice", "wrong", kReasonInvalidPassword},
        {"check", "nobody", "x", kReasonInvalidUserName},
        {"check", "bad name", "x", kReasonInvalidCharacters},
        {kReasonAlreadyLoggedIn, "demo", "demo", kReasonAlreadyLoggedIn},
        {"You are banned until Sunday", "demo", "demo", "You are banned until Sunday"},
    };
    for (const Case& c : cases) {
        if (std::string(c.mode) == "check")
            lobby.CheckAccounts();
        else
            lobby.RefuseWith(c.mode);
        RawClient client(lobby.Port());
        client.Login(c.name, c.password);
        EXPECT_EQ(ReplyReason(InflateRecord(client.ReadRecord())), c.reason) << c.name;
        // The client closes after a refusal, the lobby does not.
        EXPECT_TRUE(lobby.ClientConnected());
        EXPECT_FALSE(lobby.LoggedIn());
    }
}

TEST_F(LobbyTest, ClosesOnAWrongIdentificationRecord)
{
    std::string wrong = kIdentificationRecord;
    // Flipping one bit past the 4-byte length field damages the identification. The lobby must
    // then close the connection, count the rejection and record no login, even though a valid
    // login record follows.
    wrong[20] = static_cast<char>(wrong[20] ^ 1);
    RawClient client(lobby.Port());
    client.Send(wrong + BuildLoginRecord("demo", "demo"));
    EXPECT_TRUE(client.WaitForEnd());
    EXPECT_EQ(lobby.RejectedIdentifications(), 1);
    EXPECT_TRUE(lobby.Logins().empty());
}

TEST_F(LobbyTest, NeverAnswerSendsNothingButWhatTheTestSends)
{
    lobby.NeverAnswer();
    RawClient client(lobby.Port());
    client.Login("demo", "demo");
    // With NeverAnswer the login is still recorded, but with an empty reply. The test's own
    // SendLine is the only thing that reaches the client.
    ASSERT_TRUE(lobby.WaitForLogin(kTimeoutMs));
    EXPECT_EQ(lobby.Logins()[0].reply, "");
    ASSERT_TRUE(lobby.SendLine("/info \"late\""));
    EXPECT_EQ(client.ReadLine(), "/info \"late\"");
}

TEST_F(LobbyTest, RecordsCommandsWhateverWayTheyArrive)
{
    RawClient client(lobby.Port());
    client.Login("demo", "demo");
    client.ReadRecord();
    // One write carries two whole commands and the first bytes of a third. Waiting for "/whois"
    // before sending the rest makes the lobby hold "/jo" between writes. The lone NUL sent
    // afterwards yields an empty command.
    client.Send("/send \"a\"\0/whois \"Bob\"\0/jo"s);
    ASSERT_TRUE(lobby.WaitForCommand("/whois \"Bob\"", kTimeoutMs));
    client.Send("in \"Selvane\"\0"s);
    client.Send("\0"s);
    ASSERT_TRUE(lobby.WaitForCommand("", kTimeoutMs));
    std::vector<std::string> expected = {"/send \"a\"", "/whois \"Bob\"", "/join \"Selvane\"", ""};
    EXPECT_EQ(lobby.Commands(), expected);
    // HasCommand needs an exact match, while HasCommandStartingWith only needs a prefix. That is
    // why "/join" fails the first and "/join " passes the second.
    EXPECT_TRUE(lobby.HasCommandStartingWith("/join "));
    EXPECT_FALSE(lobby.HasCommand("/join"));
}

TEST_F(LobbyTest, SendsPiecesAsSeparateWrites)
{
    {
        RawClient client(lobby.Port());
        client.Login("demo", "demo");
        client.ReadRecord();
        // A pause longer than any test holds the rest back: the first piece comes alone.
        ASSERT_TRUE(lobby.SendLineInPieces("/send", 1, 3600 * 1000));
        EXPECT_EQ(client.ReadSome(), "/");
        EXPECT_FALSE(lobby.AllSent());
    }
    // The connection's end drops the pause with the rest; the next one's pieces make
    // their line whole.
    ASSERT_TRUE(lobby.WaitForDisconnect(kTimeoutMs));
    RawClient client(lobby.Port());
    client.Login("demo", "demo");
    client.ReadRecord();
    // Two-byte pieces with no pause must arrive as one whole line. WaitUntilSent then confirms
    // nothing is left queued.
    ASSERT_TRUE(lobby.SendLineInPieces("/send", 2, 0));
    EXPECT_EQ(client.ReadLine(), "/send");
    EXPECT_TRUE(lobby.WaitUntilSent(kTimeoutMs));
}

TEST_F(LobbyTest, SendsDamagedRecordsAsTold)
{
    RawClient client(lobby.Port());
    client.Login("demo", "demo");
    client.ReadRecord();
    std::string payload = RefusedReplyPayload("x");

    // By the checks that follow, the first two flags choose compression and corruption, the third
    // overrides the length field, and the fourth cuts the record after that many bytes. Here the
    // record keeps its deflated size, but its payload no longer inflates.
    lobby.SendRecord(payload, {true, true, std::nullopt, std::string::npos});
    std::string corrupted = client.ReadRecord();
    EXPECT_EQ(corrupted.size(), Deflate(payload).size() + 4);
    EXPECT_FALSE(Inflate(corrupted.substr(4)));

    lobby.SendRecord(payload, {false, false, 1000u, std::string::npos});
    // The length field claims 1000 bytes while only the raw payload follows. The client therefore
    // reads an exact byte count instead of a whole record.
    EXPECT_EQ(client.ReadBytes(4 + payload.size()), EncodeU32(1000) + payload);

    lobby.SendRecord(payload, {true, false, std::nullopt, 6});
    lobby.SendLine("/nop");
    // After a record cut to 6 bytes, the next line follows straight on. The two reads check that
    // the lobby wrote nothing in between.
    EXPECT_EQ(client.ReadBytes(6), FrameRecord(Deflate(payload)).substr(0, 6));
    EXPECT_EQ(client.ReadLine(), "/nop");
}

TEST_F(LobbyTest, ClosesAfterWhatWasQueuedAndTakesTheReconnect)
{
    {
        RawClient client(lobby.Port());
        client.Login("demo", "demo");
        client.ReadRecord();
        lobby.SendLine("/info \"bye\"");
        // The line queued before CloseConnection must still arrive before the close. After the
        // disconnect, SendLine reports failure.
        lobby.CloseConnection();
        EXPECT_EQ(client.ReadLine(), "/info \"bye\"");
        EXPECT_TRUE(client.WaitForEnd());
        EXPECT_TRUE(lobby.WaitForDisconnect(kTimeoutMs));
        EXPECT_FALSE(lobby.SendLine("/info \"nobody hears this\""));
    }
    RawClient again(lobby.Port());
    again.Login("alice", "secret");
    EXPECT_EQ(DecodeU32(InflateRecord(again.ReadRecord()), 0), 0u);
    // Counters carry across connections: this is the second connection and the second recorded
    // login on the same lobby.
    EXPECT_EQ(lobby.Connections(), 2);
    EXPECT_EQ(lobby.Logins().size(), 2u);
}

TEST_F(LobbyTest, StopEndsTheConnectionEvenInTheMiddleOfAPause)
{
    RawClient client(lobby.Port());
    client.Login("demo", "demo");
    client.ReadRecord();
    // The 60-second pause would outlast the test, so only Stop can end this connection. The second
    // Start shows the same object can serve again.
    lobby.SendInPieces("/abc", 1, 60000);
    EXPECT_EQ(client.ReadSome(), "/");
    lobby.Stop();
    EXPECT_TRUE(client.WaitForEnd());
    ASSERT_TRUE(lobby.Start());  // and the lobby can start anew
    RawClient again(lobby.Port());
    again.Login("demo", "demo");
    EXPECT_EQ(DecodeU32(InflateRecord(again.ReadRecord()), 0), 0u);
}

// The standalone lobby's answers, without the demo's randomness.
TEST_F(LobbyTest, WorldPutsTheUserInSelvaneAndAnswersCommands)
{
    // With demo off, no delayed chatter is queued, and seed 1 fixes the generated statistics.
    // Attach must come before the client logs in so the login callback is in place.
    LobbyWorld world(lobby, false, 1);
    world.Attach();
    RawClient client(lobby.Port());
    client.Login("demo", "demo");
    client.ReadRecord();

    // Everything the login brings, up to the echo of a first message.
    client.Send(ServerLine("/send \"ready\""));
    std::vector<std::string> lines;
    // Commands are answered in order, so the echo of "/send ready" marks the end of everything the
    // login produced.
    for (std::string line = client.ReadLine(); line != "/send \"demo\" \"ready\"";
         line = client.ReadLine()) {
        ASSERT_FALSE(line.empty());
        lines.push_back(line);
    }
    // Only the players whose start channel is Selvane are listed, in DemoPlayers order. Jonna and
    // Rook start in other channels, and Halvard and Pim are logged out.
    std::vector<std::string> expectedTail = {"/join \"Selvane\"", "$user \"Mira\"",
                                             "$user \"Tobias\"", "$user \"Kestrel\"",
                                             "$user \"Ysolde\""};
    ASSERT_GT(lines.size(), expectedTail.size());
    EXPECT_EQ(lines.front(), "$channel \"Selvane\"");
    EXPECT_EQ(std::vector<std::string>(lines.end() - expectedTail.size(), lines.end()),
              expectedTail);

    struct Case {
        std::string command;
        std::string firstReplyStart;
    };
    // "%25" is echoed unchanged, and "mira" matches Mira regardless of case. "Night#" is refused
    // for its '#', and an unknown word is echoed back inside the error.
    const Case cases[] = {
        {"/send \"<0xFF00FF00>hi 100%25\"", "/send \"demo\" \"<0xFF00FF00>hi 100%25\""},
        {"/msg \"mira\" \"hey\"", "/msgc \"Mira\" \"hey\""},
        {"/msg \"Nobody\" \"hey\"", "/error notExist \"Nobody\""},
        {"/beep \"Tobias\"", "/beepc \"Tobias\""},
        {"/join \"Night#\"", "/error invalidChannelName"},
        {"/update \"demo\" \"me%22x\" \"-1\" \"\" \"30\" \"0\" \"\"", "/info "},
        {"/whois \"demo\"", "/whois \"demo\""},
        {"/dance", "/error unknownCommand \"/dance\""},
    };
    for (const Case& c : cases) {
        client.Send(ServerLine(c.command));
        std::string reply = client.ReadLine();
        EXPECT_EQ(reply.compare(0, c.firstReplyStart.size(), c.firstReplyStart), 0)
            << c.command << " -> " << reply;
        if (c.command == "/whois \"demo\"") {
            std::vector<std::string> tokens = SplitArguments(reply);
            // The demo account gets one game at login, so this reply has 11 + 37 = 48 tokens.
            // Token 4 is the whereabouts, and the updated email stays percent-escaped.
            ASSERT_EQ((tokens.size() - 11) % 37, 0u);
            EXPECT_EQ(tokens[4], "#Selvane");
            EXPECT_EQ(tokens[5], "me%22x");
            EXPECT_EQ(tokens[8], "30");
            EXPECT_EQ(tokens[9], "0");
        }
    }
}
