#include "platform/sound.h"

#include <wx/log.h>
#include <wx/sound.h>

void PlayBeepSound(const wxString& path)
{
    // The toolkit reports a missing file, a bad format or an absent sound device
    // through its log, which would open a message box in the middle of the chat.
    wxLogNull quiet;
    if (path.empty())
        return;
    wxSound sound;
    if (sound.Create(path))
        sound.Play(wxSOUND_ASYNC);
}
