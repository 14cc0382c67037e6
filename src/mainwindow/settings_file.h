// Names shared by the code that opens, reads and saves the configurations.
#pragma once

#include <wx/string.h>

class wxConfigBase;

// The settings file lives in the working directory, by its name alone.
inline const char* const kSettingsFileName = "vexo.ini";

// A whole number of the settings file. Settings files also come from Windows, where
// the toolkit's numbers are 32-bit; `long` is wider here, so a value beyond that range
// is no whole number either: it can neither overflow the geometry arithmetic nor wrap
// when narrowed. A missing entry, or one that is not a whole number, gives the fallback.
int ReadWholeNumber(const wxConfigBase& config, const wxString& key, int fallback);

// Builds a configuration from a language file (UTF-8 INI). Never saved; the caller owns it.
wxConfigBase* OpenLanguageFile(const wxString& path);
