// The Settings menu: automatic login, beep sound, slaps, font.
// Not built yet: every function here does nothing.
#include <wx/socket.h>

#include "mainwindow/MainFrame.h"

void MainFrame::OnAutoLogin(wxCommandEvent&)
{
}

void MainFrame::OnSoundOnBeep(wxCommandEvent&)
{
}

void MainFrame::OnDisableSlaps(wxCommandEvent&)
{
}

void MainFrame::OnChangeFont(wxCommandEvent&)
{
}
