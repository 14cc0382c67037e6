// The channel choice, the user lists and the ignore list.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::SelectChannel(const wxString&)
{
}

void MainFrame::AddChannel(const wxString&)
{
}

void MainFrame::RemoveChannel(const wxString&)
{
}

void MainFrame::ResetLists()
{
}

void MainFrame::ClearUserLists()
{
}

void MainFrame::AddUserToLists(const wxString&)
{
}

void MainFrame::RemoveUserFromLists(const wxString&)
{
}

bool MainFrame::IsIgnored(const wxString&)
{
    return false;
}

void MainFrame::IgnoreUser(const wxString&)
{
}

void MainFrame::UnignoreUser(const wxString&)
{
}
