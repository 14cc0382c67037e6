// Save, freeze and delete the chat history.
#include <wx/app.h>
#include <wx/confbase.h>
#include <wx/filedlg.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/menu.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/chat_export.h"
#include "mainwindow/chat_writer.h"
#include "mainwindow/ids.h"
#include "text/word_breaks.h"

void MainFrame::OnSaveChat(wxCommandEvent&)
{
    const wxString title = Tr("translations/menus/view/savechathistory", "Save chat...");
    const wxString htmlFiles = Tr("translations/other/htmlfiles", "HTML Files");
    const wxString allFiles = Tr("translations/other/allfiles", "All Files");
    const wxString pattern =
        htmlFiles + " (*.htm;*.html)|*.htm;*.html|" + allFiles + " (*.*)|*.*";

    // No overwrite prompt: saving again to the same file simply replaces it.
    wxFileDialog dialog(this, title, wxString(), "vexo.htm", pattern, wxFD_SAVE);
    if (dialog.ShowModal() == wxID_OK)
    {
        const wxString path = dialog.GetPath();
        if (IsHtmlExportPath(path))
        {
            const std::string bytes = HtmlExportBytes(m_htmlLog);
            wxFile file;
            if (file.Create(path, true))
                file.Write(bytes.data(), bytes.size());
        }
        else
        {
            // As wxTextCtrl::SaveFile writes the view's text, minus the view's own breaks.
            wxFFile file(path, "w");
            if (file.IsOpened())
                file.Write(ChatAsReceived());
        }
    }
    m_inputLine->SetFocus();
}

wxString MainFrame::ChatAsReceived() const
{
    return WithoutViewBreaks(m_chatView->GetValue(), m_viewBreaks);
}

wxString MainFrame::ChatAsReceived(const wxString& shown, long from) const
{
    return WithoutViewBreaks(shown, m_viewBreaks, from);
}

void MainFrame::OnFreezeChat(wxCommandEvent&)
{
    if (m_viewMenu->IsChecked(ID_FREEZE_CHAT))
    {
        // A refusal that waited for the replay this stops goes on now.
        if (LinesWaiting())
            wxWakeUpIdle();
        return;
    }
    // Behind whatever a replay that the freeze stopped has still to show.
    for (const wxString& line : m_heldLines)
        m_replay.push_back({line, true});
    m_heldLines.Clear();
    // A few held lines are shown at once, a flood of them a slice per turn of the main
    // loop (mainwindow/waiting_lines.cpp).
    ShowHeldSlice();
    if (LinesWaiting())
        wxWakeUpIdle();
}

void MainFrame::OnDeleteChat(wxCommandEvent&)
{
    m_chatView->Clear();
    m_viewBreaks.clear();
    m_htmlLog = kHtmlLogHeader;
    m_inputLine->SetFocus();
}
