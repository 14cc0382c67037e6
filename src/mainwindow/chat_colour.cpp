// The user's own chat colour, picked or typed.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::OnSelectColour(wxCommandEvent&)
{
}

void MainFrame::OnManualColour(wxCommandEvent&)
{
}
