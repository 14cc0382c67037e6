// Button labels of the dialogs come from the language configuration.
#pragma once

#include <wx/confbase.h>
#include <wx/string.h>

// The built-in English label stands in for a missing key, and also for a missing
// configuration, so a dialog built without one still shows usable buttons.
inline wxString LanguageLabel(wxConfigBase* language, const wxString& key, const wxString& fallback)
{
    return language != nullptr ? language->Read(key, fallback) : fallback;
}
