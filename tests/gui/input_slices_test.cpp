// A burst from the lobby is handled a slice at a time, against a real socket: each line
// shown once and in order however the slices cut it, a loss reported after the burst's
// last line, and a connection started between two slices free of the old one's bytes.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <wx/socket.h>
#include <wx/textctrl.h>

#include "chat_when_asked.h"
#include "dialog_script.h"
#include "mainwindow/ids.h"
#include "lobby_fixture.h"
#include "wire.h"

namespace
{
// Channel messages of assorted lengths that fill exactly `size` bytes, and the chat
// they make, one "bob: text" line each.
struct Burst
{
    std::string bytes;
    std::vector<size_t> lineBytes; // each line's bytes on the wire, NUL included
    wxString chat;
};

constexpr size_t kLongestLine = 160;

// The most the window may read per notification, written out rather than taken from the
// window's own constant: a slice grown so large that a burst is read in one go must fail
// here.
constexpr size_t kSlice = 16 * 1024;
// Waits for the whole read-ahead to be shown end only at a hang: under the sanitizers,
// on a loaded machine, its forty slices take longer than the usual deadline.
constexpr int kWholeReadAheadMs = 60000;

Burst MakeBurst(size_t size)
{
    Burst burst;
    const auto add = [&](const std::string& text) {
        const std::string line = testlobby::ServerLine("/send bob \"" + text + "\"");
        burst.bytes += line;
        burst.lineBytes.push_back(line.size());
        burst.chat += "bob: " + wxString(text) + "\n";
    };
    // Each of these lines takes 20 to 125 bytes, so at least 35 are left for the last.
    for (int i = 0; size - burst.bytes.size() > kLongestLine; ++i)
        add("line " + std::to_string(i) + " " + std::string(i * 37 % 100, char('a' + i % 26)));
    // The last line takes what is left; "/send bob \"last \"" and its NUL are 18 bytes.
    add("last " + std::string(size - burst.bytes.size() - 18, 'z'));
    return burst;
}

int CountLines(const wxString& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Runs before the window's own handler of every input notification.
class InputSpy
{
public:
    InputSpy(wxWindow& window, std::function<void()> onInput) : m_window(window), m_onInput(onInput)
    {
        m_window.Bind(wxEVT_SOCKET, &InputSpy::OnSocket, this);
    }
    ~InputSpy() { m_window.Unbind(wxEVT_SOCKET, &InputSpy::OnSocket, this); }

private:
    void OnSocket(wxSocketEvent& event)
    {
        if (event.GetSocketEvent() == wxSOCKET_INPUT)
            m_onInput();
        event.Skip();
    }

    wxWindow& m_window;
    std::function<void()> m_onInput;
};

class InputSlicesTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        OpenFrame();
        lobby.NeverAnswer();
    }

    wxTextCtrl* View() { return MainFrameProbe::ChatView(*frame); }
    wxString Chat() { return View()->GetValue(); }
};
} // namespace

TEST_F(InputSlicesTest, EveryLineOfABurstIsShownOnceAndInOrderOneSliceAtATime)
{
    // Exactly one and exactly three slices waiting leave nothing to report later, which
    // must not leave the window waiting; the last size ends inside a slice.
    for (size_t size : {kSlice, 3 * kSlice, 3 * kSlice + 5000})
    {
        SCOPED_TRACE(size);
        ConnectUnanswered();
        View()->Clear();
        const Burst burst = MakeBurst(size);
        std::vector<int> linesBefore; // lines in the chat when each notification came
        {
            InputSpy spy(*frame, [&] { linesBefore.push_back(CountLines(Chat())); });
            Send(burst.bytes);
            EXPECT_TRUE(WaitFor([&] { return Chat() == burst.chat; })) << Chat().Right(200);
            WaitUntilDrained();
            PumpEvents(100);
            linesBefore.push_back(CountLines(Chat()));
        }
        EXPECT_EQ(burst.chat, Chat());

        // The lines one notification showed came in one slice, with the start of the
        // first of them perhaps carried over from the slice before.
        for (size_t n = 0; n + 1 < linesBefore.size(); ++n)
        {
            size_t bytes = 0;
            for (int line = linesBefore[n]; line < linesBefore[n + 1]; ++line)
                bytes += burst.lineBytes[line];
            EXPECT_LE(bytes, kSlice + kLongestLine) << "notification " << n;
        }
    }
}

TEST_F(InputSlicesTest, ALossRightAfterABurstIsReportedAfterItsLastLine)
{
    lobby.AcceptAll();
    ASSERT_TRUE(LogIn());
    View()->Clear();
    const Burst burst = MakeBurst(3 * kSlice + 5000);

    DialogScript script;
    InfoStep& question = script.ExpectInfo().PressNo();
    ChatWhenAsked asked(View());
    ASSERT_TRUE(lobby.SendRaw(burst.bytes));
    ASSERT_TRUE(lobby.CloseConnection());
    ASSERT_TRUE(WaitFor([&] { return question.Came(); }));
    script.Verify();

    // The burst whole, then the left-channel line of the loss, then the question.
    ASSERT_TRUE(asked.chat.StartsWith(burst.chat)) << asked.chat.Right(200);
    const wxString after = asked.chat.Mid(burst.chat.length());
    EXPECT_TRUE(after.EndsWith("User demo left channel\n")) << after;
    EXPECT_EQ(1, CountLines(after)) << after;
    EXPECT_EQ(asked.chat, Chat());
    EXPECT_EQ("Not connected", StatusText());
}

TEST_F(InputSlicesTest, AConnectionStartedBetweenSlicesShowsNothingOfTheOldOne)
{
    const std::string refused = testlobby::BuildRefusedReply(testlobby::kReasonInvalidPassword);
    // Each sends the old connection's lines, notes what they showed, and starts the next
    // connection with more of them to come.
    const struct
    {
        const char* between;
        std::function<void(wxString& shownBefore)> sendAndConnect;
    } cases[] = {
        {"the slices the socket reports",
         [&](wxString& shownBefore) {
             const Burst burst = MakeBurst(5 * kSlice + 100);
             int notifications = 0;
             // The second notification finds lines of the first slice shown and a line
             // cut at its end waiting for the rest.
             InputSpy spy(*frame, [&] {
                 if (++notifications == 2)
                 {
                     shownBefore = Chat();
                     Connect();
                 }
             });
             Send(burst.bytes);
             ASSERT_TRUE(WaitFor([&] { return notifications >= 2; }));
             ASSERT_TRUE(burst.chat.StartsWith(shownBefore));
         }},
        // A refusal closes the connection; what it had sent is read ahead and shown a
        // slice per turn of the main loop, the lines in the refusal's own slice first.
        {"the slices read ahead behind a refusal",
         [&](wxString& shownBefore) {
             const Burst burst = MakeBurst(40 * kSlice);
             EnlargeReceiveBuffer(4 << 20);
             DialogScript script;
             InfoStep& notice = script.ExpectInfo().PressOk();
             SendAllWaiting(refused + burst.bytes);
             // The slices come from the window's idle handler, turned by the main loop
             // alone as in the program.
             ASSERT_TRUE(WaitOnMainLoop([&] { return notice.Came() && !Chat().empty(); }));
             shownBefore = Chat();
             ASSERT_LT(shownBefore.length(), burst.chat.length())
                 << "the read-ahead was over at the first turn";
             ASSERT_TRUE(burst.chat.StartsWith(shownBefore));
             Connect();
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.between);
        ConnectUnanswered();
        View()->Clear();
        const size_t logins = lobby.Logins().size();
        wxString shownBefore;
        c.sendAndConnect(shownBefore);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(shownBefore.empty());
        ASSERT_TRUE(WaitFor([&] { return lobby.Logins().size() > logins; }));

        // What was kept of the old connection would be shown before the new one's first line.
        ASSERT_TRUE(lobby.SendLine("/send bob \"fresh\""));
        EXPECT_TRUE(WaitFor([&] { return Chat().EndsWith("bob: fresh\n"); })) << Chat().Right(200);
        EXPECT_EQ(shownBefore + "bob: fresh\n", Chat());
    }
}

// The socket reported the loss before the refusal closed the connection, and the report
// is handled while the lines read ahead behind the refusal are still being shown: the
// refusal ended that connection, so nothing is asked, and no line is lost.
TEST_F(InputSlicesTest, ALossOfTheRefusedConnectionAsksNothingAndItsLinesAreAllShown)
{
    const std::string refused = testlobby::BuildRefusedReply(testlobby::kReasonInvalidPassword);
    const Burst burst = MakeBurst(40 * kSlice);
    const struct
    {
        const char* then;
        std::function<void()> check;
    } cases[] = {
        {"every line, and no question",
         [&] {
             // The length alone: the whole text, asked at every turn, would slow the
             // slices down to a crawl.
             ASSERT_TRUE(WaitOnMainLoop(
                 [&] { return static_cast<size_t>(View()->GetLastPosition()) >= burst.chat.length(); },
                 kWholeReadAheadMs));
             ASSERT_TRUE(WaitForQueuedWork());
             EXPECT_TRUE(Chat() == burst.chat) << Chat().Right(200);
             EXPECT_EQ("Not connected", StatusText());
         }},
        {"a new connection, which has lost nothing",
         [&] {
             const wxString shownBefore = Chat();
             const size_t logins = lobby.Logins().size();
             Connect();
             ASSERT_TRUE(WaitFor([&] { return lobby.Logins().size() > logins; }));
             ASSERT_TRUE(lobby.SendLine("/send bob \"fresh\""));
             EXPECT_TRUE(WaitOnMainLoop([&] { return Chat().EndsWith("bob: fresh\n"); }, kWholeReadAheadMs));
             ASSERT_TRUE(WaitForQueuedWork());
             EXPECT_EQ("Logging in...", StatusText());
             EXPECT_TRUE(Chat() == shownBefore + "bob: fresh\n") << Chat().Right(200);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.then);
        ConnectUnanswered();
        View()->Clear();
        EnlargeReceiveBuffer(4 << 20);
        wxSocketBase* socket = MainFrameProbe::Socket(*frame);
        // As the socket posts an event: with its client data of that moment.
        wxSocketEvent lost(ID_SOCKET);
        lost.m_event = wxSOCKET_LOST;
        lost.m_clientData = socket->GetClientData();
        lost.SetEventObject(socket);
        {
            DialogScript script;
            InfoStep& notice = script.ExpectInfo().PressOk();
            SendAllWaiting(refused + burst.bytes);
            ASSERT_TRUE(WaitOnMainLoop([&] { return notice.Came() && !Chat().empty(); }));
        }
        ASSERT_LT(Chat().length(), burst.chat.length()) << "the read-ahead was over at the first turn";

        // Any box now fails the row.
        DialogScript script;
        frame->GetEventHandler()->ProcessEvent(lost);
        c.check();
        script.Verify();
    }
}
