// Reading what the server sent: server lines and the login reply.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::OnSocketInput()
{
}

wxString MainFrame::GetGameName(const wxString&)
{
    return "Quorrin";
}
