// The chat-line writer against a real chat view: colours, the HTML log, hold-back.
#include <wx/confbase.h>
#include <wx/datetime.h>
#include <wx/textctrl.h>

#include "frame_fixture.h"
#include "mainwindow/chat_writer.h"
#include "mainwindow/ids.h"
#include "platform/gtk_text_view.h"
#include "text/colour_wx.h"

namespace
{
struct Style
{
    wxColour text;
    wxColour background;
    wxFont font;
};

Style StyleAt(wxTextCtrl* view, long position)
{
    wxTextAttr attr;
    view->GetStyle(position, attr);
    return {attr.GetTextColour(), attr.GetBackgroundColour(), attr.GetFont()};
}
} // namespace

TEST(ColourWx, ConversionsIgnoreAlphaAndApplyIntensity)
{
    EXPECT_EQ(0xFFBB9F8Cu, ColourToValue(wxColour(140, 159, 187, 0)));
    EXPECT_EQ(0xFFBB9F8Cu, ColourToValue(wxColour(140, 159, 187, 255)));
    const wxColour shown = ColourValueToColour(0xA050FFFF);
    EXPECT_EQ(wxColour(160, 160, 50), shown);
    EXPECT_EQ(wxALPHA_OPAQUE, shown.Alpha());
    EXPECT_EQ(wxColour(0, 0, 0), ColourCodeToColour("<0x80010101>"));
    EXPECT_EQ(wxColour(255, 0, 0), ColourCodeToColour("<0Xff0000ff>"));
}

TEST_F(FrameTest, RunsTakeTheirColoursOnTheChatBackground)
{
    MainFrame& f = OpenFrame();
    wxTextCtrl* view = MainFrameProbe::ChatView(f);
    // The chat view takes the current chat font with every line, not the one it was built with.
    wxFont chatFont = MainFrameProbe::ChatFontData(f).GetChosenFont();
    const int pointSize = chatFont.GetPointSize() + 5;
    chatFont.SetPointSize(pointSize);
    MainFrameProbe::ChatFontData(f).SetChosenFont(chatFont);
    // The first run differs from the default colour in blue alone.
    f.ShowLine("<%0><0xFF009F8C>olive<0xA050FFFF><%1><0xFFBB9F8C>end", "plain", "ev", "", "");

    ASSERT_EQ("plainoliveevend\n", view->GetValue());
    const wxColour background(31, 48, 56);
    const struct
    {
        long position;
        wxColour text;
    } cases[] = {{0, wxColour(140, 159, 187)}, {5, wxColour(140, 159, 0)},
                 {10, wxColour(160, 160, 50)}, {12, wxColour(140, 159, 187)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        const Style style = StyleAt(view, c.position);
        EXPECT_EQ(c.text, style.text);
        EXPECT_EQ(background, style.background);
        EXPECT_EQ(pointSize, style.font.GetPointSize());
    }
    EXPECT_EQ("plain<span style=\"color:#8C9F00\">olive</span><span style=\"color:#A0A032\">ev"
              "</span><span style=\"color:#8C9FBB\">end</span>\n",
              MainFrameProbe::HtmlLogEntries(f));
}

TEST_F(FrameTest, DefaultColourIsReadAfreshForEveryLine)
{
    WriteSettings("[translations/channel]\ndefaultcolor=-16711936\n");
    MainFrame& f = OpenFrame();
    wxTextCtrl* view = MainFrameProbe::ChatView(f);
    f.ShowLine("a<*>b", "", "", "", "");
    EXPECT_EQ(wxColour(0, 255, 0), StyleAt(view, 0).text);
    EXPECT_EQ(wxColour(0, 255, 0), StyleAt(view, 1).text);

    MainFrameProbe::Language(f)->Write("translations/channel/defaultcolor", -16776961L);
    f.ShowLine("c<0xFF00FF00>d", "", "", "", "");
    EXPECT_EQ(wxColour(255, 0, 0), StyleAt(view, 3).text);
    EXPECT_EQ(wxColour(0, 255, 0), StyleAt(view, 4).text);
    EXPECT_EQ("ab\nc<span style=\"color:#00FF00\">d</span>\n", MainFrameProbe::HtmlLogEntries(f));
}

TEST_F(FrameTest, EmptyTemplateShowsNothingAndLeavesTheFocus)
{
    MainFrame& f = OpenFrame();
    wxTextCtrl* view = MainFrameProbe::ChatView(f);
    view->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == view; }, 5000));

    f.ShowLine("", "a", "b", "c", "d");
    EXPECT_EQ("", view->GetValue());
    EXPECT_EQ(kHtmlLogHeader, MainFrameProbe::HtmlLog(f));
    EXPECT_TRUE(MainFrameProbe::HeldLines(f).empty());
    EXPECT_EQ(view, wxWindow::FindFocus());

    // A template that fills to nothing is still a line.
    f.ShowLine("<%0>", "", "", "", "");
    EXPECT_EQ("\n", view->GetValue());
    EXPECT_EQ("\n", MainFrameProbe::HtmlLogEntries(f));
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == MainFrameProbe::InputLine(f); }));
}

TEST_F(FrameTest, LinesAreHeldWithTheirArrivalTimeAndFilledOnceMoreWhenShown)
{
    MainFrame& f = OpenFrame();
    ClickMenu(ID_FREEZE_CHAT);
    const wxString before = wxDateTime::Now().Format("%H:%M:%S");
    f.ShowLine("[<%T>] <%0>: <%1><*>", "bob", "%22hi%22\\n", "", "");
    f.ShowLine("<%0>", "", "", "", "");
    // The time goes in before the arguments, so the marker this one brings in stays.
    f.ShowLine("<%0> late", "<%T>", "", "", "");
    const wxString after = wxDateTime::Now().Format("%H:%M:%S");

    const wxArrayString& held = MainFrameProbe::HeldLines(f);
    ASSERT_EQ(3u, held.size());
    const wxString time = held[0].Mid(1, 8);
    EXPECT_TRUE(time == before || time == after) << held[0];
    // Held lines are filled but not yet prepared for showing.
    EXPECT_EQ("[" + time + "] bob: %22hi%22\\n<*>", held[0]);
    EXPECT_EQ("", held[1]);
    EXPECT_EQ("<%T> late", held[2]);
    EXPECT_EQ("", MainFrameProbe::ChatView(f)->GetValue());
    EXPECT_EQ(kHtmlLogHeader, MainFrameProbe::HtmlLog(f));

    // Shown, each is filled once more: the marker gets the time of the showing, and the
    // line that filled to nothing is dropped.
    const wxString shownFrom = wxDateTime::Now().Format("%H:%M:%S");
    ClickMenu(ID_FREEZE_CHAT);
    const wxString shownTo = wxDateTime::Now().Format("%H:%M:%S");
    const wxString chat = MainFrameProbe::ChatView(f)->GetValue();
    const wxString late = chat.AfterFirst('\n').Left(8);
    EXPECT_TRUE(late == shownFrom || late == shownTo) << chat;
    EXPECT_EQ("[" + time + "] bob: \"hi\"\n" + late + " late\n", chat);
}

TEST_F(FrameTest, LastLinesStayInViewAsTheChatGrows)
{
    MainFrame& f = OpenFrame();
    wxTextCtrl* view = MainFrameProbe::ChatView(f);
    const auto rowAt = [&](int y) {
        long column = 0, row = -1;
        view->HitTest(wxPoint(2, y), &column, &row);
        return row;
    };
    const auto topRow = [&] { return rowAt(2); };
    // The last text line; the line feed of the last line leaves an empty line below it.
    const auto lastLineShown = [&] {
        const long last = view->GetNumberOfLines() - 2;
        return rowAt(view->GetClientSize().GetHeight() - view->GetCharHeight() / 2) >= last;
    };
    const auto show = [&](int i) { f.ShowLine("line <%0>", wxString::Format("%d", i), "", "", ""); };

    for (int i = 0; i < 3; ++i)
        show(i);
    ASSERT_TRUE(WaitForQueuedWork());
    EXPECT_EQ(0, topRow());

    // Lines arriving one by one, the view drawn in between, as from the socket: a line
    // shown before the view has drawn the last one hides a scroll that stops short.
    GtkTextView* native = NativeTextView(*view);
    ASSERT_NE(nullptr, native);
    int draws = 0;
    const gulong counting = g_signal_connect(
        native, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer count) -> gboolean {
            ++*static_cast<int*>(count);
            return FALSE;
        }),
        &draws);
    const int fits = view->GetClientSize().GetHeight() / view->GetCharHeight();
    for (int i = 3; i < fits + 10; ++i)
    {
        show(i);
        const int drawn = draws;
        ASSERT_TRUE(WaitFor([&] { return draws > drawn && lastLineShown(); }, 2000))
            << "line " << i << ", top row " << topRow() << ", drawn " << draws - drawn;
    }
    g_signal_handler_disconnect(native, counting);

    // A reader who scrolled back is brought to the end by the next line.
    view->ShowPosition(0);
    ASSERT_TRUE(WaitFor([&] { return topRow() == 0; }, 5000));
    show(1000);
    EXPECT_TRUE(WaitFor(lastLineShown, 5000)) << topRow();
}
