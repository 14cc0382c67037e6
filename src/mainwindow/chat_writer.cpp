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

    m_chatView->SetDefaultStyle(wxTextAttr(ColourValueToColour(defaultColour),
                                           ChatBackgroundColour(),
                                           m_fontData.GetChosenFont()));
    for (const ChatRun& run : line.runs)
    {
        if (run.colour)
            m_chatView->SetDefaultStyle(
                wxTextAttr(ColourValueToColour(*run.colour), wxNullColour, wxNullFont));
        if (!run.text.empty())
            m_chatView->AppendText(run.text);
    }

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
