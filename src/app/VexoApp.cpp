#include "app/VexoApp.h"

#include <wx/image.h>

#include "mainwindow/MainFrame.h"

// The entry point is ours (platform/entry.cpp): it switches assertions off and keeps
// the command line away from the toolkit before the toolkit starts.
wxIMPLEMENT_APP_NO_MAIN(VexoApp);

VexoApp::~VexoApp() = default;

bool VexoApp::OnInit()
{
    wxImage::AddHandler(new wxPNGHandler);
    auto* frame = new MainFrame("vexo2.1", wxDefaultPosition, wxSize(720, 480));
    frame->Show(true);
    SetTopWindow(frame);
    return true;
}
