// Save Chat, Freeze Chat and Delete Chat on a real window, with the save dialog
// answered by the script.
#include <functional>

#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/socket.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "chat_when_asked.h"
#include "dialog_script.h"
#include "frame_fixture.h"
#include "lobby_fixture.h"
#include "mainwindow/ids.h"
#include "platform/gtk_text_view.h"
#include "support/test_support.h"
#include "wire.h"

namespace
{
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class ChatHistoryTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        OpenFrame();
        view = MainFrameProbe::ChatView(*frame);
    }

    // Save Chat with the dialog answered by the given file name in the working directory.
    ShownDialog SaveAs(const std::string& name)
    {
        DialogScript script;
        FileStep& step = script.ExpectFile().Choose(workDir + "/" + name);
        ClickMenu(ID_SAVE_CHAT);
        script.Verify();
        return step.Shown();
    }

    void Show(const wxString& line) { frame->ShowLine(line, "", "", "", ""); }

    wxTextCtrl* view = nullptr;
};
} // namespace

TEST_F(ChatHistoryTest, SaveRightAfterDeleteHoldsOnlyHeaderAndFooter)
{
    Show("<0xFF0000FF>something said");
    ClickMenu(ID_DELETE_CHAT);
    EXPECT_EQ("", view->GetValue());

    const ShownDialog shown = SaveAs("after-delete.htm");
    EXPECT_EQ("Save chat...", shown.title);
    EXPECT_EQ("vexo.htm", shown.filename);
    EXPECT_EQ("HTML Files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*", shown.wildcard);
    EXPECT_FALSE(shown.style & wxFD_OVERWRITE_PROMPT);

    // The page as a browser gets it: its encoding, its colours and the chat font.
    EXPECT_EQ("\xFF\xFE" +
                  Utf16le("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                          "\"http://www.w3.org/TR/html4/strict.dtd\"><html><head>"
                          "<meta http-equiv=\"content-type\" content=\"text/html;charset=UTF-16LE\">"
                          "<title>vexo2.1</title><style type=\"text/css\">"
                          "body{background-color:#1F3038; color:#8C9FBB}"
                          "pre{font-family:\"ms sans serif\", sans-serif;}</style></head><body><pre>"
                          "</pre></body></html>"),
              ReadFile("after-delete.htm"));
}

TEST_F(ChatHistoryTest, HtmlExportIsUtf16leAndReplacesAnOldFile)
{
    WriteFile("chat.html", std::string(5000, 'x'));
    Show(L"\u00e4");
    SaveAs("chat.html");
    // Nothing of the old file is left behind the new one's end.
    const std::string bytes = ReadFile("chat.html");
    EXPECT_EQ("\xFF\xFE", bytes.substr(0, 2));
    EXPECT_TRUE(EndsWith(bytes, Utf16le("<pre>") + std::string("\xE4\x00\x0A\x00", 4) +
                                    Utf16le("</pre></body></html>")));
}

TEST_F(ChatHistoryTest, OtherEndingsGetThePlainTextOfTheView)
{
    Show("<0xFF0000FF>red & <<>plain");
    Show(L"\u00e4\u20ac\U0001F600");
    // The bytes the toolkit's own save of the view writes.
    ASSERT_TRUE(view->SaveFile(workDir + "/toolkit.txt"));
    EXPECT_EQ(L"red & <plain\n\u00e4\u20ac\U0001F600\n",
              wxString::FromUTF8(ReadFile("toolkit.txt")));
    SaveAs("chat.HTM");
    EXPECT_EQ(ReadFile("toolkit.txt"), ReadFile("chat.HTM"));
}

TEST_F(ChatHistoryTest, CancelWritesNothingAndFocusReturnsToTheInputLine)
{
    MainFrameProbe::UserList(*frame)->SetFocus();
    DialogScript script;
    script.ExpectFile().Cancel();
    ClickMenu(ID_SAVE_CHAT);
    script.Verify();
    EXPECT_FALSE(wxFileExists("vexo.htm"));
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == MainFrameProbe::InputLine(*frame); }));
}

TEST_F(ChatHistoryTest, HeldLinesMissFromASaveAndFollowInArrivalOrderOnUnfreeze)
{
    Show("before");
    ClickMenu(ID_FREEZE_CHAT);
    frame->ShowLine("<%T> <%0>", "first", "", "", "");
    frame->ShowLine("<%T> <%0>", "second", "", "", "");
    EXPECT_EQ("before\n", view->GetValue());

    SaveAs("frozen.htm");
    const std::string frozen = ReadFile("frozen.htm");
    EXPECT_TRUE(Contains(frozen, Utf16le("before"))) << "the save holds the shown line";
    EXPECT_FALSE(Contains(frozen, Utf16le("first")));
    EXPECT_FALSE(Contains(frozen, Utf16le("second")));

    // Delete Chat leaves the held lines alone.
    ClickMenu(ID_DELETE_CHAT);
    // Stamp the held lines with times the clock cannot give now, to tell the arrival
    // time from the time of the replay.
    wxArrayString& held = MainFrameProbe::HeldLines(*frame);
    ASSERT_EQ(2u, held.size());
    held[0] = "01:02:03 " + held[0].AfterFirst(' ');
    held[1] = "01:02:04 " + held[1].AfterFirst(' ');

    ClickMenu(ID_FREEZE_CHAT);
    EXPECT_EQ("01:02:03 first\n01:02:04 second\n", view->GetValue());
    EXPECT_TRUE(held.empty());
    EXPECT_TRUE(MainFrameProbe::HtmlLog(*frame).EndsWith("01:02:03 first\n01:02:04 second\n"));
}

TEST_F(ChatHistoryTest, LongLinesWrapAndAreLoggedAndSavedAsReceived)
{
    // Past about two million pixels of width (some 300,000 characters at 9 points) GTK
    // lays a paragraph out as one row. At 16 points every 300,000-character shape here is
    // past that (the coloured one in the colour it keeps after its thousandth change),
    // and not so far past that the width GTK counts comes round to a small one again.
    wxFont font = MainFrameProbe::ChatFontData(*frame).GetChosenFont();
    font.SetPointSize(16);
    MainFrameProbe::ChatFontData(*frame).SetChosenFont(font);

    wxString word; // too long to wrap between words: the view adds break points to it
    for (int i = 0; i < 150000; ++i)
        word += i % 100 == 99 ? wxUniChar(0xE4) : wxUniChar('a' + i % 26);
    wxString sentBreak = word;
    sentBreak[20001] = wxUniChar(0x200B);
    wxString blankFree, words, coloured, colouredShown;
    for (int i = 0; blankFree.length() < 300000; ++i)
        blankFree += wxUniChar('a' + i % 26);
    while (words.length() < 300000)
        words += "anyone up for a round of Quorrin? ";
    for (int i = 0; coloured.length() < 300000; ++i)
    {
        const wxString part = blankFree.Mid(i % 26, 50);
        coloured += (i % 2 ? "<0xFF0000FF>" : "<0xFF00FF00>") + part;
        colouredShown += part;
    }
    const struct
    {
        const char* name;
        wxString line;
        wxString shown; // as received, less the colour codes
    } cases[] = {
        {"a word of 150,000 characters", word, word},
        {"the same with a U+200B the server sent", sentBreak, sentBreak},
        {"300,000 characters without a blank", blankFree, blankFree},
        {"300,000 characters of ordinary words", words, words},
        {"300,000 characters with a colour every 50", coloured, colouredShown},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClickMenu(ID_DELETE_CHAT);
        Show(c.line);
        EXPECT_TRUE(WaitFor([&] { return LongestRow(view) < view->GetClientSize().GetWidth(); }, 5000))
            << "a row is not wrapped: " << LongestRow(view);

        SaveAs("long.txt");
        EXPECT_TRUE(ReadFile("long.txt") == c.shown.utf8_string() + "\n");
        // Nothing the view added reaches the log: one line feed, and a U+200B only
        // where the line had one.
        const wxString entry = MainFrameProbe::HtmlLogEntries(*frame);
        EXPECT_EQ(1u, entry.Freq('\n'));
        EXPECT_EQ(c.line.Freq(wxUniChar(0x200B)), entry.Freq(wxUniChar(0x200B)));
        if (c.line != c.shown)
            continue;
        EXPECT_TRUE(entry == c.line + "\n");
        SaveAs("long.htm");
        std::string utf16;
        for (const wxUniChar ch : c.line + "\n")
        {
            utf16 += char(ch.GetValue() & 0xFF);
            utf16 += char(ch.GetValue() >> 8);
        }
        EXPECT_TRUE(EndsWith(ReadFile("long.htm"),
                             Utf16le("<pre>") + utf16 + Utf16le("</pre></body></html>")));
    }
}

TEST_F(ChatHistoryTest, CopiesOutOfTheViewHoldTheTextAsReceived)
{
    GtkTextView* native = NativeTextView(*view);
    ASSERT_NE(nullptr, native);
    GtkClipboard* clipboard = gtk_widget_get_clipboard(GTK_WIDGET(native), GDK_SELECTION_CLIPBOARD);
    GtkClipboard* primary = gtk_widget_get_clipboard(GTK_WIDGET(native), GDK_SELECTION_PRIMARY);
    const auto read = [](GtkClipboard* from) {
        gchar* text = gtk_clipboard_wait_for_text(from);
        const wxString read = text ? wxString::FromUTF8(text) : wxString("(nothing)");
        g_free(text);
        return read;
    };
    const struct
    {
        const char* how;
        std::function<void()> copy;
        GtkClipboard* into;
    } ways[] = {
        {"Ctrl+C", [&] { gtk_bindings_activate(G_OBJECT(native), GDK_KEY_c, GDK_CONTROL_MASK); },
         clipboard},
        {"the context menu's Copy", [&] { g_signal_emit_by_name(native, "copy-clipboard"); },
         clipboard},
        {"the view's Copy", [&] { view->Copy(); }, clipboard},
        {"Cut, which only copies", [&] { g_signal_emit_by_name(native, "cut-clipboard"); },
         clipboard},
        {"the primary selection", [] {}, primary},
    };

    wxString word; // long enough for the view to add break points
    for (int i = 0; i < 1200; ++i)
        word += wxUniChar('a' + i % 26);
    wxString sentBreak = word;
    sentBreak[601] = wxUniChar(0x200B);
    wxString words; // long enough for the view to cut it with a line feed
    while (words.length() < 6000)
        words += "abcd ";
    const wxString lines[] = {word, sentBreak, words};
    for (const wxString& line : lines)
    {
        ClickMenu(ID_DELETE_CHAT);
        Show("before");
        Show("bob: " + line);
        Show("after");
        const wxString shown = view->GetValue();
        ASSERT_GT(shown.length(), line.length() + 19) << "the view added no breaks";
        // From inside "bob" to the end of the word.
        const long from = shown.find("ob: ");
        const long to = shown.find("\nafter");
        for (const auto& way : ways)
        {
            SCOPED_TRACE(way.how);
            gtk_clipboard_set_text(clipboard, "stale", -1);
            view->SetSelection(from, to);
            way.copy();
            EXPECT_TRUE(read(way.into) == "ob: " + line) << "line " << &line - lines + 1;
        }
    }
    // Deselected, the view no longer offers a primary selection.
    view->SetSelection(0, 0);
    EXPECT_EQ("(nothing)", read(primary));
}

namespace
{
wxString HeldLine(int i)
{
    return wxString::Format("held%d", i);
}

// Enough held lines for a replay of many turns of the main loop.
constexpr int kHeld = 5000;

wxString HeldChat(int from, int to)
{
    wxString chat;
    for (int i = from; i < to; ++i)
        chat += HeldLine(i) + "\n";
    return chat;
}

// Freezes the chat, holds the lines, and switches Freeze Chat off again: the replay has
// begun and not ended.
void StartReplay(MainFrame& frame, const std::function<void(int)>& clickMenu)
{
    clickMenu(ID_FREEZE_CHAT);
    for (int i = 0; i < kHeld; ++i)
        frame.ShowLine(HeldLine(i), "", "", "", "");
    clickMenu(ID_FREEZE_CHAT);
    ASSERT_GT(MainFrameProbe::ReplayLeft(frame), 0u) << "shown in one go";
}
} // namespace

TEST_F(ChatHistoryTest, LinesThatComeDuringAReplayFollowTheHeldOnesAsTheyCame)
{
    StartReplay(*frame, [&](int id) { ClickMenu(id); });
    ASSERT_FALSE(HasFatalFailure());
    // Shown as they would have been without the replay: not filled a second time (the
    // marker a user typed is a tag, which the view drops), and an empty line still a line.
    frame->ShowLine("<%0>", "<%T>typed by a user", "", "", "");
    frame->ShowLine("<%0>", "", "", "", "");
    ASSERT_TRUE(WaitOnMainLoop([&] { return MainFrameProbe::ReplayLeft(*frame) == 0; }));
    EXPECT_TRUE(view->GetValue() == HeldChat(0, kHeld) + "typed by a user\n\n") << view->GetValue().Right(100);
}

namespace
{
class ReplayInterruptedTest : public LobbyTest
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        // Login as goes to the lobby too.
        WriteSettings(AccountSettings("demo") + "[server/127.0.0.1]\nport=" + Port() + "\n");
        OpenFrame();
        BeginReplay();
    }

    // Logged in, the chat empty, and the held lines being shown.
    void BeginReplay()
    {
        ASSERT_TRUE(LogIn());
        ClickMenu(ID_DELETE_CHAT);
        StartReplay(*frame, [&](int id) { ClickMenu(id); });
    }

    // A loss as the socket reports it: the held lines still to be shown came before it.
    void ReportLoss()
    {
        wxSocketEvent lost(ID_SOCKET);
        lost.m_event = wxSOCKET_LOST;
        // As the socket posts it: with its client data of the moment.
        lost.m_clientData = MainFrameProbe::Socket(*frame)->GetClientData();
        lost.SetEventObject(MainFrameProbe::Socket(*frame));
        frame->GetEventHandler()->ProcessEvent(lost);
    }

    wxString Chat() { return MainFrameProbe::ChatView(*frame)->GetValue(); }

    // The replay goes on to its last line, with the chat as the check expects it.
    void ExpectReplayEnds(const std::function<bool(const wxString& chat)>& check)
    {
        ASSERT_TRUE(WaitOnMainLoop([&] { return MainFrameProbe::ReplayLeft(*frame) == 0; }));
        // A line the session shows now comes last.
        frame->ShowLine("last", "", "", "", "");
        const wxString chat = Chat();
        EXPECT_TRUE(chat.EndsWith("\nlast\n") && check(chat.BeforeLast('\n').BeforeLast('\n') + "\n"))
            << chat.Left(40) << " ... " << chat.Right(120);
    }
};

// The held lines, then the line of the user leaving the lobby.
bool HeldThenLeft(const wxString& chat)
{
    const wxString held = HeldChat(0, kHeld);
    return chat.StartsWith(held) && chat.Mid(held.length()).EndsWith("User demo left channel\n") &&
           chat.Mid(held.length()).Freq('\n') == 1;
}
} // namespace

TEST_F(ReplayInterruptedTest, DeleteChatEmptiesTheChatAndTheRestFollows)
{
    ClickMenu(ID_DELETE_CHAT);
    ExpectReplayEnds([](const wxString& chat) {
        long from = 0;
        return chat.BeforeFirst('\n').Mid(4).ToLong(&from) && from > 0 &&
               chat == HeldChat(from, kHeld);
    });
}

TEST_F(ReplayInterruptedTest, LogoutLeavesAfterTheHeldLines)
{
    ClickMenu(ID_LOGOUT);
    ExpectReplayEnds(HeldThenLeft);
    EXPECT_EQ("Not connected", StatusText());
}

TEST_F(ReplayInterruptedTest, LoginAsLeavesAfterTheHeldLinesAndLogsIn)
{
    // The new login's welcome would come at any time among the lines.
    lobby.NeverAnswer();
    DialogScript script;
    script.ExpectInput().Select("demo").PressOk();
    ClickMenu(ID_LOGIN_AS);
    script.Verify();
    ExpectReplayEnds(HeldThenLeft);
    EXPECT_TRUE(WaitFor([&] { return lobby.Logins().size() == 2; }));
}

TEST_F(ReplayInterruptedTest, ClosingTheWindowEndsIt)
{
    CloseFrame();
    // Whatever the toolkit does next finds nothing of the window's.
    EXPECT_TRUE(WaitForQueuedWork());
}

TEST_F(ReplayInterruptedTest, ALossIsAskedAboutOnceTheHeldLinesAreShownUnlessItsConnectionHasEnded)
{
    const struct
    {
        const char* then;
        std::function<void()> act;
        bool asked;
    } rows[] = {
        {"nothing more", [] {}, true},
        {"Logout, which ends the connection the loss came from", [&] { ClickMenu(ID_LOGOUT); }, false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.then);
        if (&r != rows)
        {
            ASSERT_NO_FATAL_FAILURE(BeginReplay());
        }
        DialogScript script;
        InfoStep* question = r.asked ? &script.ExpectInfo().PressNo() : nullptr;
        ChatWhenAsked asked(MainFrameProbe::ChatView(*frame));
        ReportLoss();
        r.act();
        ExpectReplayEnds(HeldThenLeft);
        // A question would have come in the turn that showed the last held line.
        ASSERT_TRUE(WaitForQueuedWork());
        script.Verify();
        if (question)
        {
            EXPECT_TRUE(HeldThenLeft(asked.chat)) << "asked too early: " << asked.chat.Right(100);
        }
        EXPECT_EQ("Not connected", StatusText());
    }
}

// The case: Login as while held lines are shown, and the new connection refused
// behind lines of its own.
TEST_F(ReplayInterruptedTest, ARefusalComesAfterTheLinesAheadOfItAndEndsItsLossWithIt)
{
    // Stopped where it is until the new connection's bytes are all waiting.
    ClickMenu(ID_FREEZE_CHAT);
    lobby.NeverAnswer();
    {
        DialogScript script;
        script.ExpectInput().Select("demo").PressOk();
        ClickMenu(ID_LOGIN_AS);
    }
    ASSERT_TRUE(WaitFor([&] { return lobby.Logins().size() == 2; }));
    std::string bytes;
    wxString five;
    for (int i = 0; i < 5; ++i)
    {
        bytes += testlobby::ServerLine("/info new" + std::to_string(i));
        five += wxString::Format("new%d\n", i);
    }
    bytes += testlobby::BuildRefusedReply(testlobby::kReasonInvalidPassword) +
             testlobby::ServerLine("/info behind");
    ASSERT_NO_FATAL_FAILURE(SendAllWaiting(bytes));

    size_t leftWhenRead = 0;
    bool read = false;
    const auto spy = [&](wxSocketEvent& event) {
        if (event.GetSocketEvent() == wxSOCKET_INPUT && !read)
        {
            read = true;
            leftWhenRead = MainFrameProbe::ReplayLeft(*frame);
        }
        event.Skip();
    };
    frame->Bind(wxEVT_SOCKET, spy);
    DialogScript script;
    InfoStep& refusal = script.ExpectInfo().PressOk();
    ChatWhenAsked asked(MainFrameProbe::ChatView(*frame));
    ClickMenu(ID_FREEZE_CHAT);
    ASSERT_TRUE(WaitOnMainLoop([&] { return read; }));
    frame->Unbind(wxEVT_SOCKET, spy);
    ASSERT_GT(leftWhenRead, 0u) << "the held lines were shown before the bytes were read";
    // The lobby goes while the refusal waits: the refusal ends that connection, and
    // nothing is asked about it.
    ReportLoss();

    ASSERT_TRUE(WaitOnMainLoop([&] { return Chat().EndsWith("\nbehind\n"); }));
    ASSERT_TRUE(WaitForQueuedWork());
    script.Verify();
    ASSERT_TRUE(refusal.Came());
    const wxString held = HeldChat(0, kHeld);
    const wxString ahead = asked.chat.Mid(held.length());
    EXPECT_TRUE(asked.chat.StartsWith(held) &&
                ahead.BeforeFirst('\n').EndsWith("User demo left channel") &&
                ahead.AfterFirst('\n') == five)
        << "the refusal came after " << asked.chat.Right(150);
    EXPECT_TRUE(Chat() == asked.chat + "behind\n") << Chat().Right(150);
    EXPECT_EQ("Not connected", StatusText());
}
