// Save, freeze and delete the chat history.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::OnSaveChat(wxCommandEvent&)
{
}

void MainFrame::OnFreezeChat(wxCommandEvent&)
{
}

void MainFrame::OnDeleteChat(wxCommandEvent&)
{
}
