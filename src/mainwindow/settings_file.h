// Names shared by the code that opens, reads and saves the configurations.
#pragma once

#include <wx/string.h>

class wxConfigBase;

// The settings file lives in the working directory, by its name alone.
inline const char* const kSettingsFileName = "vexo.ini";

// Builds a configuration from a language file (UTF-8 INI). Never saved; the caller owns it.
wxConfigBase* OpenLanguageFile(const wxString& path);
