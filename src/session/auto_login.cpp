// Logging in at start-up with the remembered account.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::RunAutoLogin()
{
}
