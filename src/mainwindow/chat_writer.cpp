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

    const int charHeight = m_chatView->GetCharHeight();
    const int fitting = charHeight > 0 ? m_chatView->GetClientSize().GetHeight() / charHeight : 0;
    const int firstShown = m_chatView->GetNumberOfLines() - fitting;
    if (firstShown >= 0)
        m_chatView->ShowPosition(m_chatView->XYToPosition(0, firstShown));

    m_htmlLog += line.htmlEntry;
    m_inputLine->SetFocus();
}
