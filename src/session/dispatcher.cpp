// Dispatching server lines.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::HandleServerLine(const wxString&)
{
}
