// The connection to the lobby server and its socket events.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::ConnectToServer(const wxString&, const wxString&, const wxString&, const wxString&)
{
}

void MainFrame::SendCommand(const wxString&)
{
}

void MainFrame::OnSocketEvent(wxSocketEvent&)
{
}

void MainFrame::OnConnected()
{
}

void MainFrame::OnConnectionLost()
{
}
