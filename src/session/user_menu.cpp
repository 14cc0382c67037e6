// The User menu.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::OnUserInformation(wxCommandEvent&)
{
}

void MainFrame::OnSlap(wxCommandEvent&)
{
}

void MainFrame::OnIgnore(wxCommandEvent&)
{
}

void MainFrame::OnIgnoreList(wxCommandEvent&)
{
}
