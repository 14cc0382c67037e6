// Enter in the input line: chat, whispers and typed commands.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::OnInputEnter(wxCommandEvent&)
{
}
