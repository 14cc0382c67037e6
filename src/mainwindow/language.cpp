// Choosing a language file and relabelling the window.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::OnSelectLanguage(wxCommandEvent&)
{
}
