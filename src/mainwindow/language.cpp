// Choosing a language file and relabelling the texts the window read at construction.
// Chat templates, dialog texts and button labels are read at each use and need nothing.
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/socket.h>
#include <wx/stdpaths.h>

#include "mainwindow/MainFrame.h"
#include "mainwindow/path_proposal.h"
#include "mainwindow/settings_file.h"

void MainFrame::OnSelectLanguage(wxCommandEvent&)
{
    const wxString pattern = Tr("translations/other/inifiles", "Ini Files") + " (*.ini)|*.ini|" +
                             Tr("translations/other/allfiles", "All Files") + " (*.*)|*.*";

    // Language files are shipped beside the executable.
    const wxString executableDir = wxFileName(wxStandardPaths::Get().GetExecutablePath())
                                       .GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE);
    const wxString proposal = executableDir + wxFileName::GetPathSeparators(wxPATH_NATIVE)[0] + "*.ini";
    // A stored path is proposed even when its file has gone.
    const wxString defaultFile = ExpandPercentVariables(m_config->Read("languagefile", proposal));

    wxFileDialog dialog(this, Tr("translations/menus/settings/selectlanguage", "Select Language..."),
                        wxString(), defaultFile, pattern, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;

    const wxString path = dialog.GetPath();
    m_config->Write("languagefile", path);

    // A file that cannot be read still replaces the language, with an empty one, so every
    // text falls back to English; the old configuration goes first, and nothing else
    // keeps a pointer to it.
    if (m_language != m_config)
        delete m_language;
    {
        // The toolkit would report the failed read in a message box; the English labels
        // are all the user sees of it.
        wxLogNull quiet;
        m_language = OpenLanguageFile(path);
    }

    RelabelMenus();
    m_whisperBox->SetLabel(Tr("translations/whisper", "Whisper"));
    // While connected the status line stays empty until the connection's next change.
    SetStatusText(wxString(), 0);
    if (!m_socket->IsConnected())
        SetStatusText(Tr("translations/statusbar/notconnected", "Not connected"), 0);
    m_topSizer->Layout();
}
