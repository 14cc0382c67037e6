#include "platform/sound.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sound.h>

void PlayBeepSound(const wxString& path)
{
    // Only a regular file: the toolkit takes a directory's size for the length of its
    // data and aborts the program trying to allocate it.
    if (!wxFileExists(path))
        return;
    // A bad format or an absent sound device is reported through the toolkit's log,
    // which would open a message box in the middle of the chat.
    wxLogNull quiet;
    wxSound sound;
    if (sound.Create(path))
        sound.Play(wxSOUND_ASYNC);
}
