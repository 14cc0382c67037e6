// The "?" menu.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::OnOnlineReadme(wxCommandEvent&)
{
}

void MainFrame::OnMailBugs(wxCommandEvent&)
{
}

void MainFrame::OnAbout(wxCommandEvent&)
{
}
