// The session menu: Login as, Logout, Exit.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::OnLoginAs(wxCommandEvent&)
{
}

void MainFrame::OnLogout(wxCommandEvent&)
{
}

void MainFrame::OnExit(wxCommandEvent&)
{
}
