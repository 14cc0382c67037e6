// Cutting what the lobby sends into messages, against a real socket: writes split and
// joined as TCP may deliver them, and input sizes that must not make the window wait for
// more. What a hostile or broken lobby may send is the fault matrix's.
#include <chrono>
#include <functional>
#include <random>

#include <wx/socket.h>
#include <wx/textctrl.h>

#include "lobby_fixture.h"
#include "mainwindow/ids.h"
#include "session/framing.h"
#include "wire.h"

using namespace std::string_literals;

namespace
{
std::string AcceptedReply()
{
    return testlobby::BuildAcceptedReply(testlobby::DefaultAcceptedReply());
}

// An accepted reply of exactly `size` bytes in all, so that its first byte is the low
// byte of that size: the welcome text grows letter by letter until the stream fits.
std::string AcceptedReplyOfSize(size_t size, std::string& welcome)
{
    testlobby::AcceptedReply content; // no games, so that 47 bytes are in reach
    for (unsigned seed = 1; seed < 50; ++seed)
    {
        std::minstd_rand random(seed);
        welcome = "Hi ";
        for (size_t letters = 0; letters < 2 * size; ++letters)
        {
            content.welcome = welcome;
            const std::string reply = testlobby::BuildAcceptedReply(content);
            if (reply.size() == size)
                return reply;
            if (reply.size() > size)
                break;
            welcome += char('a' + random() % 26);
        }
    }
    ADD_FAILURE() << "no reply of " << size << " bytes";
    return std::string();
}

// A line that pads the bytes to exactly `size`; it needs at least 3 bytes.
std::string PadLine(size_t size)
{
    return "/" + std::string(size - 2, 'p') + '\0';
}

int Occurrences(const wxString& text, const wxString& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Generous: CI machines may be slow and busy.
constexpr int kWaitMs = 10000;

class FramingTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        OpenFrame();
        lobby.NeverAnswer();
    }

    wxString ChatText() { return frame->ChatAsReceived(); }

    bool LoggedIn() { return StatusStartsWith("Connected with "); }
    std::string& Pending() { return MainFrameProbe::PendingInput(*frame); }
};
} // namespace

TEST_F(FramingTest, LinesArriveWholeAndInTheirOrderAmongRecords)
{
    using testlobby::ServerLine;
    const std::string one = ServerLine("/send \"bob\" \"one\"");
    const std::string two = ServerLine("/send \"bob\" \"two\"");
    const std::string reply = AcceptedReply();

    const struct
    {
        const char* what;
        std::function<void()> send;
        const char* chat;
        int lines;
    } cases[] = {
        {"a line split across two writes", [&] { SendSplit(one, 10); }, "bob: one\n", 1},
        {"a line whose NUL comes alone", [&] { SendSplit(one, one.size() - 1); }, "bob: one\n", 1},
        {"two lines and a reply in one write", [&] { Send(one + two + reply); },
         "bob: one\nbob: two\nWelcome to Ostranet", 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConnectUnanswered();
        ClickMenu(ID_DELETE_CHAT);
        c.send();
        EXPECT_TRUE(WaitFor([&] { return ChatText().StartsWith(c.chat) && lobby.AllSent(); }));
        // A line of its own behind them: once it shows, any line they still held would have.
        Send(ServerLine("/send \"carl\" \"end\""));
        EXPECT_TRUE(WaitFor([&] { return ChatText().EndsWith("carl: end\n"); })) << ChatText();
        EXPECT_TRUE(ChatText().StartsWith(c.chat)) << ChatText();
        EXPECT_EQ(c.lines, Occurrences(ChatText(), "bob: "));
        EXPECT_TRUE(Pending().empty());
    }
}

TEST_F(FramingTest, ExactMultiplesOfTheReadSliceAreHandledWithoutWaitingForMore)
{
    const std::string reply = AcceptedReply();
    const std::string laterBytes = "\x00\x01\x00\x00"s; // the start of a long record
    for (size_t size : {kInputSlice, 2 * kInputSlice})
    {
        SCOPED_TRACE(size);
        ConnectUnanswered();
        Send(reply + PadLine(size - reply.size()));
        {
            // A read that waited for more input would return only with later bytes, and
            // they come once the reply has taken effect and nothing is held. (The write
            // may arrive in parts, and the reply take effect before the line behind it
            // is whole.) Should the window wait, they come at the deadline, so that the
            // wait fails instead of lasting the socket's own time-out of ten minutes.
            RunUnlessCalledOff rescue(std::chrono::milliseconds(kWaitMs) * kSanitizerSlowdown,
                                      [&] { lobby.SendRaw(laterBytes); });
            EXPECT_TRUE(WaitFor([&] { return LoggedIn() && Pending().empty(); }, kWaitMs));
        }
        Send(laterBytes);
        EXPECT_TRUE(WaitFor([&] { return Pending() == laterBytes; }));
    }
}

TEST_F(FramingTest, ReplyWhoseLengthBeginsLikeALineStillLogsInAndAShortLineAfterItShowsAtOnce)
{
    // After the reply, a line of one or two characters must show without a later line to
    // push it out; before it, such bytes could be a reply's length.
    const std::string shortLine = testlobby::ServerLine("/x");
    const struct
    {
        const char* what;
        std::function<void(const std::string& reply)> send;
    } deliveries[] = {
        {"in one write", [&](const std::string& reply) { Send(reply + shortLine); }},
        // Before its sixth byte the reply may still be a line; the first cut leaves the
        // line's first byte alone, the second a length and half a zlib header.
        {"cut after its first and its fifth byte",
         [&](const std::string& reply) {
             Send(reply.substr(0, 1));
             WaitUntilDrained();
             SendSplit(reply.substr(1) + shortLine, 4);
         }},
        {"the line alone in a later write", [&](const std::string& reply) { SendSplit(reply + shortLine, reply.size()); }},
    };
    // 47 is 0x2F ("/"), 548 is 0x224 ("$").
    for (size_t size : {47u, 548u})
    {
        std::string welcome;
        const std::string reply = AcceptedReplyOfSize(size, welcome);
        ASSERT_EQ(size, reply.size());
        for (const auto& delivery : deliveries)
        {
            SCOPED_TRACE(testing::Message() << size << " bytes, " << delivery.what);
            ConnectUnanswered();
            ClickMenu(ID_DELETE_CHAT);
            delivery.send(reply);
            EXPECT_TRUE(WaitFor([&] { return lobby.AllSent() && ChatText().EndsWith("/x\n"); }))
                << ChatText();
            EXPECT_TRUE(LoggedIn());
            EXPECT_EQ(welcome + "\n/x\n", ChatText());
            EXPECT_TRUE(Pending().empty());
        }
    }
}
