// Sound output for beeps.
#pragma once

#include <wx/string.h>

// Starts playing a WAV file and returns at once. A file that cannot be loaded or
// played, the empty path included, plays nothing, and nothing is reported: a beep
// must never interrupt the chat with a message.
void PlayBeepSound(const wxString& path);
