// Save Chat, Freeze Chat and Delete Chat on a real window, with the save dialog
// answered by the script.
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "dialog_script.h"
#include "frame_fixture.h"
#include "mainwindow/chat_writer.h"
#include "mainwindow/ids.h"

namespace
{
// Text below U+0100 as UTF-16LE code units.
std::string Utf16le(const std::string& latin1)
{
    std::string out;
    for (char c : latin1)
    {
        out += c;
        out += '\0';
    }
    return out;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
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

    const std::string bytes = ReadFile("after-delete.htm");
    EXPECT_EQ(706u, bytes.size());
    EXPECT_EQ("\xFF\xFE" + Utf16le(kHtmlLogHeader) + Utf16le(kHtmlLogFooter), bytes);
}

TEST_F(ChatHistoryTest, HtmlExportIsUtf16leAndReplacesAnOldFile)
{
    WriteFile("chat.html", std::string(5000, 'x'));
    Show(L"\u00e4");
    SaveAs("chat.html");
    EXPECT_EQ("\xFF\xFE" + Utf16le(kHtmlLogHeader) + std::string("\xE4\x00\x0A\x00", 4) +
                  Utf16le(kHtmlLogFooter),
              ReadFile("chat.html"));
}

TEST_F(ChatHistoryTest, OtherEndingsGetThePlainTextOfTheView)
{
    Show("<0xFF0000FF>red & <<>plain");
    Show(L"\u00e4\u20ac\U0001F600");
    // The bytes the toolkit's own save of the view writes.
    ASSERT_TRUE(view->SaveFile(workDir + "/toolkit.txt"));
    EXPECT_EQ(L"red & <plain\n\u00e4\u20ac\U0001F600\n",
              wxString::FromUTF8(ReadFile("toolkit.txt")));
    for (const char* name : {"chat.HTM", "chat.Html", "chat.htmx", "chat"})
    {
        SCOPED_TRACE(name);
        SaveAs(name);
        EXPECT_EQ(ReadFile("toolkit.txt"), ReadFile(name));
    }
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

TEST_F(ChatHistoryTest, AWordWiderThanAnyViewIsLoggedAndSavedAsReceived)
{
    // Far too long to wrap between words, so the view adds break points to it; nothing
    // the view adds may reach the log or either save, while a break point the server
    // sent is part of the line.
    wxString word;
    for (int i = 0; i < 150000; ++i)
        word += i % 100 == 99 ? wxUniChar(0xE4) : wxUniChar('a' + i % 26);
    wxString sentBreak = word;
    sentBreak[20001] = wxUniChar(0x200B);
    for (const wxString& line : {word, sentBreak})
    {
        ClickMenu(ID_DELETE_CHAT);
        Show(line);
        ASSERT_GT(view->GetValue().length(), line.length() + 1) << "the view added no breaks";

        EXPECT_TRUE(MainFrameProbe::HtmlLog(*frame) == kHtmlLogHeader + line + "\n");
        SaveAs("long.txt");
        EXPECT_TRUE(ReadFile("long.txt") == line.utf8_string() + "\n");
        SaveAs("long.htm");
        std::string utf16;
        for (const wxUniChar c : line + "\n")
        {
            utf16 += char(c.GetValue() & 0xFF);
            utf16 += char(c.GetValue() >> 8);
        }
        EXPECT_TRUE(ReadFile("long.htm") ==
                    "\xFF\xFE" + Utf16le(kHtmlLogHeader) + utf16 + Utf16le(kHtmlLogFooter));
    }
}
