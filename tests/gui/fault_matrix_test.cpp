// What a hostile or broken lobby can send, fault by fault, against a real window. Every
// fault must leave the window answering, show each line that arrived whole exactly once
// and in order, and leave the client working for the next line.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glib.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "dialog_script.h"
#include "lobby_fixture.h"
#include "mainwindow/ids.h"
#include "platform/gtk_text_view.h"
#include "profile/WhoisDialog.h"
#include "session/framing.h"
#include "text/word_breaks.h"
#include "wire.h"

using namespace std::string_literals;
using testlobby::ServerLine;

namespace
{
// The bounds below grow under the sanitizers: the waits stretch what they are given
// themselves, the rest are stretched here.

// Generous: CI machines may be slow and busy, and a row that needs longer than this has
// frozen the window in all but name.
constexpr int kDeadlineMs = 20000;

// The longest a row may leave the window without answering. A fault-finding bound, not a
// speed target: a window that is busy this long has frozen for its user.
constexpr auto kLongestStall = std::chrono::seconds(5) * kSanitizerSlowdown;
// Lines behind a refusal and held lines are shown a slice per turn of the main loop, like
// the socket's own input, and no slice of them takes long. Shown in one go, the refusal
// row's lines keep the window busy for seconds, though not always past the bound above:
// lines heavy enough for that would make the row too long to run.
constexpr auto kLongestStallShowingWaitingLines = std::chrono::seconds(2) * kSanitizerSlowdown;
// A fault that blocks inside a handler for good would block the waiting test with it;
// past this the run ends with the row's name instead of leaving CI to time out without one.
constexpr auto kHang = std::chrono::seconds(60) * kSanitizerSlowdown;
constexpr int kHangMs = 60000; // the same for a wait

using Clock = std::chrono::steady_clock;

// The longest line the window shows, from its "/" up to its NUL, written out rather than
// taken from the window's own constant: a cap changed there must fail here.
constexpr size_t kLineCap = 1048576;
// The largest login reply content the window takes, written out for the same reason.
constexpr size_t kReplyArea = 10240;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Times how long the window takes to answer while it works on a row: a GLib timeout
// notes each time the main loop runs it. Input, paint and the X server's pings are
// handled by that loop too, so a handler, or a chain of them, that keeps the loop from
// turning shows as a long gap. (A call posted to the window would not: the toolkit runs
// the events that handlers queue before it returns to the main loop, and such a call
// among them.) The test's own work on the main thread is not the window's: it is timed
// only until the row's last line is seen, and not while the test blocks on purpose.
// A hang guard ends the run with the row's name when the loop stops for good, instead of
// leaving CI to time out without one.
class Watchdog
{
public:
    explicit Watchdog(const std::string& row)
        : m_last(Clock::now()), m_hang(kHang, [row] {
              std::fprintf(stderr, "hung on: %s\n", row.c_str());
              std::abort();
          })
    {
        m_source = g_timeout_add(10, &Watchdog::Tick, this);
    }

    ~Watchdog() { g_source_remove(m_source); }

    // Ends the timing: the longest the main loop went without turning while timed.
    Clock::duration Stop()
    {
        Pause();
        m_stopped = true;
        return m_longest;
    }

    // Leaves out what the test does meanwhile on the main thread.
    class Paused
    {
    public:
        explicit Paused(Watchdog& watchdog) : m_watchdog(watchdog) { m_watchdog.Pause(); }
        ~Paused() { m_watchdog.Resume(); }

    private:
        Watchdog& m_watchdog;
    };

private:
    static gboolean Tick(gpointer self)
    {
        auto& watchdog = *static_cast<Watchdog*>(self);
        watchdog.m_hang.Postpone();
        const Clock::time_point now = Clock::now();
        if (!watchdog.m_paused)
            watchdog.m_longest = std::max(watchdog.m_longest, now - watchdog.m_last);
        watchdog.m_last = now;
        return G_SOURCE_CONTINUE;
    }

    void Pause()
    {
        if (!m_paused)
            m_longest = std::max(m_longest, Clock::now() - m_last);
        m_paused = true;
    }

    void Resume()
    {
        m_paused = m_stopped;
        m_last = Clock::now();
    }

    guint m_source = 0;
    Clock::time_point m_last;
    Clock::duration m_longest{};
    bool m_paused = false;
    bool m_stopped = false;
    RunUnlessCalledOff m_hang;
};

std::string Repeat(char c, size_t count)
{
    return std::string(count, c);
}

// The reply content padded with zeros after its game list, which nothing reads.
std::string ReplyContentOfSize(size_t size)
{
    std::string content = testlobby::AcceptedReplyPayload(testlobby::DefaultAcceptedReply());
    content.resize(size, '\0');
    return content;
}

std::string Framed(const std::string& content)
{
    return testlobby::FrameRecord(testlobby::Deflate(content));
}

const wxString kReconnect = "Connection lost. Try to reconnect?";

const wxString kWelcome = wxString::FromUTF8(
    "Welcome to Ostranet \u2013 the lobby of Quorrin, Calvornis and Brennock. Be kind, and "
    "have fun!");

// Long lines must not flood the failure report.
wxString Shortened(const wxString& line)
{
    return line.length() <= 80 ? line
                               : line.Left(60) + wxString::Format("... (%zu characters)", line.length());
}

void ExpectLines(const std::vector<wxString>& expected, const std::vector<wxString>& shown)
{
    EXPECT_EQ(expected.size(), shown.size()) << "lines shown";
    const size_t common = std::min(expected.size(), shown.size());
    for (size_t i = 0; i < common; ++i)
        if (expected[i] != shown[i])
        {
            ADD_FAILURE() << "line " << i << ": expected \"" << Shortened(expected[i])
                          << "\", shown \"" << Shortened(shown[i]) << "\"";
            return;
        }
}

// A fault: what the lobby sends, and what the window must show and leave behind.
struct Row
{
    const char* fault;
    std::function<void()> send;
    std::vector<wxString> shown;  // the lines the fault's bytes give, in order
    const char* status;           // the status line afterwards begins with this
    std::function<void()> check = {}; // anything else the row must leave behind
    // The boxes the row raises, in their order, each answered No if it is the
    // reconnect question, else OK; the connection has ended with them.
    std::vector<wxString> boxes = {};
    Clock::duration longestStall = kLongestStall;
};

class FaultMatrixTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        OpenFrame();
        lobby.NeverAnswer();
    }

    // A call posted to the window runs only while it is not stuck inside a handler.
    // The flag is shared: a call that runs after the wait gave up still sets it.
    std::shared_ptr<bool> PostCall()
    {
        auto answered = std::make_shared<bool>(false);
        frame->CallAfter([answered] { *answered = true; });
        return answered;
    }

    bool Answers()
    {
        const std::shared_ptr<bool> answered = PostCall();
        return WaitFor([&] { return *answered; }, kDeadlineMs);
    }

    static wxString WithoutStamp(wxString line)
    {
        if (line.length() >= 11 && line[0] == '[' && line[9] == ']' && line[10] == ' ')
            line.erase(0, 11);
        return line;
    }

    // The chat's lines as received, each without the time stamp that event lines begin with.
    std::vector<wxString> ChatLines()
    {
        std::vector<wxString> lines;
        const wxString text = frame->ChatAsReceived();
        size_t start = 0;
        while (start < text.length())
        {
            size_t end = text.find('\n', start);
            if (end == wxString::npos)
                end = text.length();
            lines.push_back(WithoutStamp(text.substr(start, end - start)));
            start = end + 1;
        }
        return lines;
    }

    // Each row on a connection of its own, between a line before and a line after.
    void RunRows(const std::vector<Row>& rows)
    {
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.fault);
            const Clock::time_point started = Clock::now();
            Watchdog watchdog(row.fault);
            m_watchdog = &watchdog;
            ConnectUnanswered();
            ClickMenu(ID_DELETE_CHAT);
            std::unique_ptr<DialogScript> script;
            std::vector<InfoStep*> boxes;
            if (!row.boxes.empty())
            {
                script = std::make_unique<DialogScript>();
                for (const wxString& text : row.boxes)
                    boxes.push_back(text == kReconnect ? &script->ExpectInfo().PressNo()
                                                       : &script->ExpectInfo().PressOk());
            }

            Send(ServerLine("/info before"));
            row.send();

            if (!boxes.empty())
            {
                ASSERT_TRUE(WaitFor([&] { return boxes.back()->Came(); }, kDeadlineMs));
                script->Verify();
                for (size_t i = 0; i < boxes.size(); ++i)
                    EXPECT_EQ(row.boxes[i], boxes[i]->Shown().text) << "box " << i;
                EXPECT_EQ("Not connected", StatusText());
                EXPECT_FALSE(Connected());
                // The next connection starts clean: no half record of the old one before it.
                ConnectUnanswered();
                EXPECT_TRUE(Pending().empty());
            }
            WaitUntilDrained();
            // The fault's bytes are handled by now; a call posted before could have run first.
            EXPECT_TRUE(Answers()) << "no answer after the fault";

            Send(ServerLine("/info after"));
            EXPECT_TRUE(WaitFor([&] { return LastChatLine() == "after"; }, kDeadlineMs));
            // The window's work on the row is over; the checks below are the test's.
            const Clock::duration stall = watchdog.Stop();
            m_watchdog = nullptr;
            EXPECT_LT(Seconds(stall), Seconds(row.longestStall)) << "seconds without an answer";

            std::vector<wxString> expected{"before"};
            expected.insert(expected.end(), row.shown.begin(), row.shown.end());
            expected.push_back("after");
            ExpectLines(expected, ChatLines());
            EXPECT_TRUE(StatusText().StartsWith(row.status)) << StatusText();
            if (row.check)
                row.check();

            std::printf("  %-66s %6.2f s, longest without an answer %5.2f s\n", row.fault,
                        Seconds(Clock::now() - started), Seconds(stall));
        }
    }

    // The chat's last line as ChatLines gives it, read from the view's last line alone:
    // waits poll it while the window is timed, and all of a long chat takes long to read.
    wxString LastChatLine()
    {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(NativeTextView(*MainFrameProbe::ChatView(*frame)));
        // The last line is the empty one after the last line feed.
        const int lines = gtk_text_buffer_get_line_count(buffer);
        if (lines < 2)
            return wxString();
        GtkTextIter start, end;
        gtk_text_buffer_get_iter_at_line(buffer, &start, lines - 2);
        end = start;
        gtk_text_iter_forward_to_line_end(&end);
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
        wxString line = wxString::FromUTF8(text);
        g_free(text);
        line.Replace(wxString(kViewBreak), wxString());
        return WithoutStamp(line);
    }

    // Counted by the view, which is quick where reading all of it is not.
    size_t ChatLineCount()
    {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(NativeTextView(*MainFrameProbe::ChatView(*frame)));
        return gtk_text_buffer_get_line_count(buffer) - 1;
    }

    // Blocks the main thread on purpose, so outside the row's timing.
    void SendAllWaiting(const std::string& bytes)
    {
        const Watchdog::Paused unwatched(*m_watchdog);
        LobbyTest::SendAllWaiting(bytes);
    }

    bool Connected() { return MainFrameProbe::Socket(*frame)->IsConnected(); }
    std::string& Pending() { return MainFrameProbe::PendingInput(*frame); }

private:
    Watchdog* m_watchdog = nullptr; // the running row's
};

// "/info" lines of `pairs` colour changes twice each, numbered from 0, as server lines
// and as the chat shows them: `count` lines, or as many as reach `size` bytes.
void AddColourHeavyLines(int pairs, size_t count, size_t size, std::string& bytes, std::vector<wxString>& shown)
{
    for (size_t i = 0; i < count && bytes.size() < size; ++i)
    {
        std::string line = "/info c" + std::to_string(i) + ":";
        std::string text = "c" + std::to_string(i) + ":";
        for (int k = 0; k < pairs; ++k)
        {
            line += "<0xFF0000FF>a<0xFF00FF00>b";
            text += "ab";
        }
        bytes += ServerLine(line);
        shown.push_back(text);
    }
}

} // namespace

TEST_F(FaultMatrixTest, EveryFaultLeavesTheWindowAnsweringAndEveryWholeLineShownOnce)
{
    const std::string reply = testlobby::BuildAcceptedReply(testlobby::DefaultAcceptedReply());
    std::string damaged = reply;
    damaged.back() ^= 0x5A; // the stream's checksum no longer matches
    const std::string atCap = "/info " + Repeat('x', kLineCap - 6);
    const std::string overCap = atCap + "x";
    std::string colourful = "/info ";
    std::string colourfulShown;
    while (colourful.size() + 26 <= kLineCap)
    {
        colourful += "<0xFF0000FF>a<0xFF00FF00>b";
        colourfulShown += "ab";
    }

    std::string longWord;
    for (size_t i = 0; i < 150000; ++i)
        longWord += static_cast<char>('a' + i % 26);
    std::string codedWord;
    for (int i = 0; i < 20000; ++i)
        codedWord += "<0xFF00FF00>x";

    // Entering and leaving at random among a few names, with the list the lobby's
    // rules leave behind: each entry appends, each leave removes one entry if any.
    std::string flood;
    std::vector<wxString> floodLines;
    wxArrayString floodUsers;
    {
        uint32_t state = 12345;
        for (int i = 0; i < 10000; ++i)
        {
            state = state * 1103515245u + 12345u;
            const std::string name = "p" + std::to_string((state >> 16) % 5);
            // A few more leaves than entries: at the end some names are gone, some
            // are left once and some several times.
            const bool enters = (state >> 24) % 9 < 4;
            const std::string tag = std::to_string(i);
            if (enters)
            {
                flood += ServerLine("/$user " + name + " 0 c" + tag);
                floodLines.push_back("User " + name + " (Quorrin) (comming from: c" + tag +
                                     ") enter channel");
                floodUsers.Add(name);
            }
            else
            {
                flood += ServerLine("/&user " + name + " #s" + tag);
                floodLines.push_back("User " + name + " has left channel and joined 's" + tag +
                                     "' channel");
                const int at = floodUsers.Index(name);
                if (at != wxNOT_FOUND)
                    floodUsers.RemoveAt(at);
            }
        }
        floodUsers.Sort(); // as the list box does
    }
    const std::string floodList = wxJoin(floodUsers, ',').utf8_string();

    // A refusal's box comes up inside the slice that holds it; the lines behind it are
    // still being read when the box is answered.
    const std::string refused = testlobby::BuildRefusedReply(testlobby::kReasonInvalidPassword);
    std::string linesAfterRefusal;
    std::vector<wxString> shownAfterRefusal;
    for (int i = 0; linesAfterRefusal.size() <= 3 * kInputSlice; ++i)
    {
        const std::string text = "refused" + std::to_string(i);
        linesAfterRefusal += ServerLine("/info " + text);
        shownAfterRefusal.push_back(text);
    }

    std::string whois = "/whois bob";
    for (int i = 2; i < 10000; ++i)
        whois += " " + std::to_string(i);

    const auto splitReply = [&](size_t at) { return [&, at] { SendSplit(reply, at); }; };
    const std::vector<Row> rows = {
        {"lines written one byte at a time",
         [&] { SendInPieces(ServerLine("/info one") + ServerLine("/info two"), 1, 3); },
         {"one", "two"}, "Logging in..."},
        {"login reply split inside its length field", splitReply(1), {kWelcome}, "Connected with "},
        {"login reply split right after its length field", splitReply(4), {kWelcome},
         "Connected with "},
        {"login reply split inside its stream", splitReply(reply.size() / 2), {kWelcome},
         "Connected with "},
        {"login reply split before its last byte", splitReply(reply.size() - 1), {kWelcome},
         "Connected with "},
        {"a line of 1,048,576 bytes, the longest shown, then a line",
         [&] { Send(ServerLine(atCap) + ServerLine("/info next")); },
         {wxString(Repeat('x', kLineCap - 6)), "next"},
         "Logging in...",
         [&] {
             // Wrapped and readable to its end.
             wxTextCtrl* view = MainFrameProbe::ChatView(*frame);
             EXPECT_LT(LongestRow(view), view->GetClientSize().GetWidth());
         }},
        {"a line of 1,048,577 bytes, then a line",
         [&] { Send(ServerLine(overCap) + ServerLine("/info next")); }, {"next"}, "Logging in..."},
        {"a line of the longest length made of colour codes, then a line",
         [&] { Send(ServerLine(colourful) + ServerLine("/info next")); },
         {wxString(colourfulShown), "next"},
         "Logging in...",
         [&] {
             // The colours still take effect.
             wxTextCtrl* view = MainFrameProbe::ChatView(*frame);
             const long first = view->GetValue().find("abab");
             wxTextAttr a, b;
             ASSERT_TRUE(view->GetStyle(first, a) && view->GetStyle(first + 1, b));
             EXPECT_EQ(wxColour(255, 0, 0), a.GetTextColour());
             EXPECT_EQ(wxColour(0, 255, 0), b.GetTextColour());
         }},
        {"a word of 150,000 characters without a blank, then a line",
         [&] { Send(ServerLine("/info " + longWord) + ServerLine("/info next")); },
         {wxString(longWord), "next"}, "Logging in..."},
        {"20,000 colour codes in one word, then a line",
         [&] { Send(ServerLine("/info " + codedWord) + ServerLine("/info next")); },
         {wxString(Repeat('x', 20000)), "next"},
         "Logging in...",
         [&] {
             // Every letter, the last one too, in the colour its code gave.
             wxTextCtrl* view = MainFrameProbe::ChatView(*frame);
             const wxString shown = view->GetValue();
             const long first = shown.find("xxxx");
             const long last = shown.find('\n', first) - 1;
             wxTextAttr a, b;
             ASSERT_TRUE(view->GetStyle(first, a) && view->GetStyle(last, b));
             EXPECT_EQ(wxColour(0, 255, 0), a.GetTextColour());
             EXPECT_EQ(wxColour(0, 255, 0), b.GetTextColour());
         }},
        {"a line that never ends, then a line that ends it",
         [&] {
             Send(overCap);
             WaitUntilDrained();
             // Only the bytes still to be dropped may be remembered, not the line.
             EXPECT_LT(Pending().size(), 1024u);
             Send(ServerLine("/info tail of the endless line"));
         },
         {}, "Logging in..."},
        {"record length 0", [&] { Send("\0\0\0\0\x78\x9c"s); }, {}, "Logging in..."},
        {"record length 3", [&] { Send("\x03\0\0\0\x78\x9c"s); }, {}, "Logging in..."},
        {"record length 2^32-1", [&] { Send("\xff\xff\xff\xff\x78\x9c\x01\x02"s); }, {},
         "Logging in..."},
        {"record length 2^31-1", [&] { Send("\xff\xff\xff\x7f\x78\x9c"s); }, {}, "Logging in..."},
        {"garbage", [&] { Send("\xde\xad\xbe\xef\x01\x02garbage"s); }, {}, "Logging in..."},
        {"a damaged reply, then the reply in the same write", [&] { Send(damaged + reply); },
         {kWelcome}, "Connected with "},
        {"a damaged record between two lines",
         [&] { Send(ServerLine("/info one") + damaged + ServerLine("/info two")); }, {"one", "two"},
         "Logging in..."},
        {"a reply that inflates to a megabyte of zeros",
         [&] { Send(Framed(Repeat('\0', 1 << 20)) + ServerLine("/info next")); }, {"next"},
         "Logging in..."},
        {"a reply one byte larger than the client takes",
         [&] { Send(Framed(ReplyContentOfSize(kReplyArea + 1))); }, {}, "Logging in..."},
        {"a reply exactly as large as the client takes",
         [&] { Send(Framed(ReplyContentOfSize(kReplyArea))); }, {kWelcome}, "Connected with "},
        {"the lobby closes inside a record",
         [&] {
             Send(reply.substr(0, reply.size() / 2));
             ASSERT_TRUE(lobby.CloseConnection());
         },
         {}, "Logging in...", nullptr, {kReconnect}},
        {"a refusal followed by more than a slice of lines in one write, then a line too late",
         [&] {
             Send(refused + linesAfterRefusal);
             ASSERT_TRUE(WaitFor(
                 [&] {
                     const std::vector<wxString> lines = ChatLines();
                     return !Connected() && !lines.empty() &&
                            lines.back() == shownAfterRefusal.back();
                 },
                 kDeadlineMs));
             lobby.SendLine("/info late");
         },
         shownAfterRefusal, "Logging in...", nullptr, {"Error: Invalid password"}},
        {"a refusal between lines, then the lobby closes",
         [&] {
             Send(ServerLine("/$user bob 0 c1") + refused + ServerLine("/info one") +
                  ServerLine("/info two"));
             ASSERT_TRUE(lobby.CloseConnection());
         },
         // The loss came while the box was up, from the connection that the refusal ends:
         // nothing is asked about it once the slice's lines are shown.
         {"User bob (Quorrin) (comming from: c1) enter channel", "one", "two"}, "Logging in...",
         nullptr, {"Error: Invalid password"}},
        {"the lobby never answers the login",
         [&] {
             // Long enough for a stray reply or status change to show.
             PumpEvents(300);
         },
         {}, "Logging in..."},
        {"10,000 users entering and leaving", [&] { Send(flood); }, floodLines, "Logging in...",
         [&] {
             EXPECT_EQ(floodList,
                       wxJoin(MainFrameProbe::UserList(*frame)->GetStrings(), ',').utf8_string());
         }},
        {"a whois reply of 10,000 tokens", [&] { Send(ServerLine(whois)); }, {}, "Logging in...",
         [&] {
             WhoisDialog* profile = nullptr;
             for (wxWindow* child : frame->GetChildren())
                 if (auto* dialog = dynamic_cast<WhoisDialog*>(child))
                     profile = dialog;
             ASSERT_NE(nullptr, profile);
             EXPECT_TRUE(profile->IsShown());
             bool nameShown = false;
             wxChoice* games = nullptr;
             wxChoice* periods = nullptr;
             for (wxWindow* child : profile->GetChildren())
             {
                 if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                     nameShown = nameShown || field->GetValue() == "bob";
                 if (auto* choice = dynamic_cast<wxChoice*>(child))
                 {
                     if (choice->GetCount() > 5)
                         games = choice;
                     else if (choice->GetCount() == 5)
                         periods = choice;
                 }
             }
             EXPECT_TRUE(nameShown);
             // Every whole block of 37 statistics tokens after the 11 of the head; the
             // cut last block may be offered or not.
             ASSERT_NE(nullptr, games);
             ASSERT_NE(nullptr, periods);
             EXPECT_GE(games->GetCount(), (10000u - 11u) / 37u);
             EXPECT_LE(games->GetCount(), (10000u - 11u) / 37u + 1);
             EXPECT_EQ(0, games->GetSelection());
             // The last whole block is game 269 (its last period's rank is token
             // 37 * 269 + 46 = 9999, the last one); the last period of it shows the
             // tokens 9994, 9995, 9996, 9998 and 9999, which here are their own numbers.
             for (const auto& [choice, index] : {std::pair{games, 269}, std::pair{periods, 4}})
             {
                 choice->SetSelection(index);
                 wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
                 chosen.SetEventObject(choice);
                 choice->GetEventHandler()->ProcessEvent(chosen);
             }
             wxString fields;
             for (wxWindow* child : profile->GetChildren())
                 if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                     fields += field->GetValue() + "|";
             EXPECT_TRUE(fields.Contains("|9994|9995|9996|9998|9999|")) << fields;

             wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
             close.SetEventObject(profile->FindWindow(wxID_CANCEL));
             profile->GetEventHandler()->ProcessEvent(close);
             EXPECT_TRUE(WaitFor(
                 [&] {
                     for (wxWindow* child : frame->GetChildren())
                         if (dynamic_cast<WhoisDialog*>(child))
                             return false;
                     return true;
                 },
                 kDeadlineMs));
         }},
    };

    RunRows(rows);
}

// Apart from the other rows, so that the test programs' shards can run it beside them.
TEST_F(FaultMatrixTest, AMegabyteBehindARefusalIsShownWhileTheWindowAnswers)
{
    const std::string refused = testlobby::BuildRefusedReply(testlobby::kReasonInvalidPassword);
    // Behind a refusal, about a megabyte of lines that take long to show, all of it
    // waiting in the socket when the refusal's box is answered: less than the window
    // reads ahead, more than a smaller read-ahead would take.
    std::string colourAfterRefusal;
    std::vector<wxString> colourShownAfterRefusal;
    AddColourHeavyLines(300, SIZE_MAX, 1000000 - 8000, colourAfterRefusal, colourShownAfterRefusal);

    // Most slices of a long line show nothing, so that nothing in the toolkit asks for
    // the next one: only the window itself can.
    const std::string longLine = Repeat('y', 900000);

    // Only the main loop turns while the lines come, as in the program, so that what
    // shows them is the window's own idle handler, not the waiting test. A slow, busy
    // machine needs long for them; the window answering is the stall bound's to tell.
    const auto sendBehindRefusal = [&](const std::string& bytes, const std::function<bool()>& shown) {
        // The refusal starts a slice.
        ASSERT_TRUE(WaitFor([&] { return LastChatLine() == "before"; }, kDeadlineMs));
        EnlargeReceiveBuffer(8 << 20);
        SendAllWaiting(refused + bytes);
        ASSERT_TRUE(WaitOnMainLoop(shown, kHangMs));
    };
    const auto lastLineIs = [&](const wxString& last) { return [&, last] { return LastChatLine() == last; }; };

    // The longest line, starting where the read-ahead starts: a line that fills the
    // refusal's own slice comes before it.
    const std::string padding = Repeat('p', kInputSlice - refused.size() - 7);
    const std::string atCap = Repeat('x', kLineCap - 6);
    RunRows({
        {"a refusal, then a megabyte of colour-heavy lines in one write, all of it waiting",
         [&] { sendBehindRefusal(colourAfterRefusal, lastLineIs(colourShownAfterRefusal.back())); },
         colourShownAfterRefusal, "Logging in...", nullptr, {"Error: Invalid password"},
         kLongestStallShowingWaitingLines},
        {"a refusal, then a line of 900,000 characters and a line, all waiting",
         [&] {
             sendBehindRefusal(ServerLine("/info " + longLine) + ServerLine("/info next"),
                               lastLineIs("next"));
         },
         {wxString(longLine), "next"}, "Logging in...", nullptr, {"Error: Invalid password"},
         kLongestStallShowingWaitingLines},
        {"a refusal, then a line of 1,048,576 bytes, the longest shown, all read ahead",
         [&] {
             sendBehindRefusal(ServerLine("/info " + padding) + ServerLine("/info " + atCap),
                               [&] { return MainFrameProbe::ChatView(*frame)->GetLastPosition() > long(kLineCap); });
         },
         {wxString(padding), wxString(atCap)}, "Logging in...", nullptr,
         {"Error: Invalid password"}, kLongestStallShowingWaitingLines},
    });
}

// Lines held while the chat was frozen are shown once Freeze Chat is switched off, a
// slice per turn of the main loop; a freeze ticked again stops them where they are. One
// row a test, so that the test programs' shards can run them side by side.
namespace
{
class HeldLinesTest : public FaultMatrixTest
{
protected:
    // Short lines, each shown as "held" and its number.
    void MakeFlood(int lines)
    {
        for (int i = 0; i < lines; ++i)
        {
            flood += ServerLine("/info held" + std::to_string(i));
            floodShown.push_back("held" + std::to_string(i));
        }
    }

    void ClickFreeze() { ClickMenu(ID_FREEZE_CHAT); }

    // The row's lines, held whole while the chat is frozen; the line before them is not.
    void Hold(const std::string& bytes)
    {
        ASSERT_TRUE(WaitFor([&] { return LastChatLine() == "before"; }, kDeadlineMs));
        ClickFreeze();
        Send(bytes);
        WaitUntilDrained();
        ASSERT_EQ(1u, ChatLines().size()) << "shown while frozen";
    }

    // Then shown, with a line that comes meanwhile after them.
    void HoldThenShow(const std::string& bytes)
    {
        Hold(bytes);
        ASSERT_FALSE(HasFatalFailure());
        ClickFreeze();
        Send(ServerLine("/info latecomer"));
        ASSERT_TRUE(WaitOnMainLoop([&] { return LastChatLine() == "latecomer"; }, kHangMs));
    }

    static std::vector<wxString> WithLast(std::vector<wxString> lines, const wxString& last)
    {
        lines.push_back(last);
        return lines;
    }

    std::string flood;
    std::vector<wxString> floodShown;
};
} // namespace

TEST_F(HeldLinesTest, AFreezeTickedAgainHalfwayHoldsTheRestAndWhatFollows)
{
    // Enough for a replay of many turns of the main loop.
    MakeFlood(20000);
    RunRows({{"20,000 held lines, and the chat frozen again halfway through them",
              [&] {
                  Hold(flood);
                  ASSERT_FALSE(HasFatalFailure());
                  ClickFreeze();
                  ASSERT_TRUE(WaitOnMainLoop([&] { return ChatLineCount() > floodShown.size() / 2; },
                                             kHangMs));
                  ClickFreeze();
                  const wxString stoppedAt = LastChatLine();
                  ASSERT_NE(floodShown.back(), stoppedAt) << "the replay was over before the freeze";
                  Send(ServerLine("/info frozenagain"));
                  WaitUntilDrained();
                  ASSERT_TRUE(WaitForQueuedWork());
                  EXPECT_EQ(stoppedAt, LastChatLine()) << "shown while frozen";
                  ClickFreeze();
                  ASSERT_TRUE(WaitOnMainLoop([&] { return LastChatLine() == "frozenagain"; }, kHangMs));
              },
              WithLast(floodShown, "frozenagain"), "Logging in...", nullptr, {},
              kLongestStallShowingWaitingLines}});
}

TEST_F(HeldLinesTest, AHundredThousandAreShownWhileTheWindowAnswers)
{
    MakeFlood(100000);
    RunRows({{"100,000 lines held while the chat was frozen", [&] { HoldThenShow(flood); },
              WithLast(floodShown, "latecomer"), "Logging in...", nullptr, {},
              kLongestStallShowingWaitingLines}});
}

TEST_F(HeldLinesTest, ColourHeavyOnesAreShownWhileTheWindowAnswers)
{
    // Each line takes the most colour changes a line shows.
    std::string colourful;
    std::vector<wxString> colourfulShown;
    AddColourHeavyLines(500, 75, SIZE_MAX, colourful, colourfulShown);
    RunRows({{"75 colour-heavy lines of 13 KB held while the chat was frozen",
              [&] { HoldThenShow(colourful); }, WithLast(colourfulShown, "latecomer"),
              "Logging in...", nullptr, {}, kLongestStallShowingWaitingLines}});
}
