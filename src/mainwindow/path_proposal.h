// The paths that the file dialogs of the Settings menu propose.
#pragma once

#include <wx/string.h>

// Replaces every "%NAME%" whose environment variable is set by its value, the form
// that settings files written on Windows hold; a variable that is not set stays as
// written. The "$NAME" form is left alone, so a "$" in a chosen path survives.
wxString ExpandPercentVariables(const wxString& text);

// The beep sound proposed while none is stored, "%windir%\Media\notify.wav", with the
// separators of this platform so that an expanded variable gives a usable path.
wxString DefaultBeepSoundPath();
