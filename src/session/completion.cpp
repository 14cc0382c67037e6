// Recent names and name completion in the input line.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::NoteRecentName(wxString, bool)
{
}

wxString MainFrame::CompleteName(wxString, wxString)
{
    return wxString();
}

void MainFrame::OnInputChanged(wxCommandEvent&)
{
}
