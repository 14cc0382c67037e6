// Writing chat lines into the chat view and the HTML log.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::ShowLine(const wxString&, const wxString&, const wxString&, const wxString&, const wxString&)
{
}
