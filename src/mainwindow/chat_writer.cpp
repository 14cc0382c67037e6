// Writing chat lines into the chat view and the HTML log. What a line shows is decided
// by ScanChatLine; this file only applies its runs to the view.
#include <wx/confbase.h>
#include <wx/menu.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/ids.h"
#include "platform/text_colour.h"
#include "text/chat_line.h"
#include "text/colour_wx.h"
#include "text/word_breaks.h"

namespace
{
// GTK's cost of a paragraph grows with the square of the colour changes in it (20,000
// took over ten seconds), so one line's changes are bounded; past the bound the rest of
// the line keeps the colour then in effect. Only a hostile server sends that many.
constexpr size_t kMostColourChanges = 1000;
} // namespace

void MainFrame::ShowLine(const wxString& templ, const wxString& a0, const wxString& a1,
                         const wxString& a2, const wxString& a3)
{
    if (templ.empty())
        return;
    const wxString text = FillTemplate(templ, a0, a1, a2, a3);
    if (m_viewMenu->IsChecked(ID_FREEZE_CHAT))
    {
        m_heldLines.Add(text);
        return;
    }
    // While held lines are being shown, a new line would overtake them.
    if (!m_replay.empty())
    {
        m_replay.push_back({text, false});
        return;
    }
    WriteLine(text);
}

void MainFrame::WriteLine(const wxString& text)
{
    // A language file may change while the program runs, so the colour is read anew.
    const ColourValue defaultColour = ReadDefaultColour(*m_language);
    const ShownChatLine line = ScanChatLine(text, defaultColour);

    // The line goes in with one append in its default style and its colours go over
    // it: GTK lays a paragraph out anew for every append to it.
    const wxTextAttr lineStyle(ColourValueToColour(defaultColour), ChatBackgroundColour(),
                               m_fontData.GetChosenFont());
    const BrokenChatLine shown = BreakLongWords(line.runs);
    const long start = m_chatView->GetLastPosition();
    m_chatView->SetDefaultStyle(lineStyle);
    m_chatView->AppendText(shown.text);
    for (const long at : shown.breaks)
        m_viewBreaks.push_back(start + at);

    // Runs in the colour already in effect are one stretch: a code that repeats the
    // colour changes nothing a user can see, and costs the view nothing.
    const wxColour lineColour = lineStyle.GetTextColour();
    long from = start;
    long at = start;
    wxColour colour = lineColour;
    std::vector<ColouredStretch> stretches;
    bool coloured = false;
    auto endStretch = [&] {
        if (at > from)
        {
            stretches.push_back({from, at, colour});
            coloured = coloured || colour != lineColour;
        }
    };
    size_t changes = 0;
    for (size_t i = 0; i < line.runs.size(); ++i)
    {
        const ChatRun& run = line.runs[i];
        if (run.colour && changes < kMostColourChanges)
        {
            const wxColour next = ColourValueToColour(*run.colour);
            if (next != colour)
            {
                endStretch();
                from = at;
                colour = next;
                ++changes;
            }
        }
        at += shown.RunLength(line.runs, i);
    }
    endStretch();
    if (coloured)
        ColourStretches(*m_chatView, stretches);

    // Bring the last screenful of lines into view. Showing the first of them works
    // where ShowPosition puts a line at the top of the view; wxGTK only scrolls as far
    // as needed to make that line visible, so the view would stay put and leave the
    // newest lines below it. Showing the end gives the last screenful everywhere, and
    // while fewer lines than fit there is nothing to scroll.
    m_chatView->ShowPosition(m_chatView->GetLastPosition());

    m_htmlLog += line.htmlEntry;
    // Taking the focus the input line already has would still cost a trip through GTK.
    if (wxWindow::FindFocus() != m_inputLine)
        m_inputLine->SetFocus();
}
