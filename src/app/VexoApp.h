// The application object: creates and shows the main window, nothing else.
#pragma once

#include <wx/app.h>

class VexoApp : public wxApp
{
public:
    ~VexoApp() override;
    bool OnInit() override;
};

wxDECLARE_APP(VexoApp);
