// Writing chat lines into the chat view and the HTML log. What a line shows is decided
// by ScanChatLine; this file only applies its runs to the view.
#include <wx/confbase.h>
#include <wx/menu.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/ids.h"
#include "text/chat_line.h"
#include "text/colour_wx.h"

namespace
{
// Far beyond any line a lobby means to show; it bounds what one line costs the view.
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

    // A language file may change while the program runs, so the colour is read anew.
    const ColourValue defaultColour = ReadDefaultColour(*m_language);
    const ShownChatLine line = ScanChatLine(text, defaultColour);

    // GTK lays a paragraph out anew for every append to it, and walks all of its colour
    // changes for every colour applied, so a line of thousands of colour codes froze the
    // window for minutes. The line goes in with one append in its default style, its
    // colours go over it, and past kMostColourChanges the rest of the line keeps the
    // colour then in effect; only a hostile server sends that many.
    const wxColour lineColour = ColourValueToColour(defaultColour);
    wxString shown;
    for (const ChatRun& run : line.runs)
        shown += run.text;
    const long start = m_chatView->GetLastPosition();
    m_chatView->SetDefaultStyle(
        wxTextAttr(lineColour, ChatBackgroundColour(), m_fontData.GetChosenFont()));
    m_chatView->AppendText(shown);

    long from = start;
    long at = start;
    wxColour colour = lineColour;
    auto applyColour = [&] {
        if (at > from && colour != lineColour)
            m_chatView->SetStyle(from, at, wxTextAttr(colour, wxNullColour, wxNullFont));
    };
    size_t changes = 0;
    for (const ChatRun& run : line.runs)
    {
        if (run.colour && changes < kMostColourChanges)
        {
            applyColour();
            from = at;
            colour = ColourValueToColour(*run.colour);
            ++changes;
        }
        at += static_cast<long>(run.text.length());
    }
    applyColour();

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
