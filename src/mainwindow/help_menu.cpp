// The "?" menu: the readme page, a bug-report mail and the About box. Each gives the
// keyboard back to the input line, whatever became of the browser or the box.
#include <wx/confbase.h>
#include <wx/intl.h>
#include <wx/socket.h>
#include <wx/textctrl.h>

#include "dialogs/InfoDialog.h"
#include "mainwindow/MainFrame.h"
#include "platform/addresses.h"
#include "platform/browser.h"

void MainFrame::OnOnlineReadme(wxCommandEvent&)
{
    OpenInDefaultBrowser(kOnlineReadmeUrl);
    m_inputLine->SetFocus();
}

void MainFrame::OnMailBugs(wxCommandEvent&)
{
    OpenInDefaultBrowser(kMailBugsUrl);
    m_inputLine->SetFocus();
}

void MainFrame::OnAbout(wxCommandEvent&)
{
    // No catalogue is loaded, so the lookup gives the version back unchanged; the rest
    // of the text is fixed and no language key replaces it.
    const wxString text = wxString("Vexo ") + wxGetTranslation("2.1.0.3062");
    {
        InfoDialog dialog(this, m_language, m_fontData.GetChosenFont(),
                          Tr("translations/menus/help/about", "About Vexo 2.1..."), text,
                          INFO_MESSAGE, 0);
        dialog.ShowModal();
    }
    m_inputLine->SetFocus();
}
