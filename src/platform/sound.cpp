#include "platform/sound.h"

#include <canberra.h>

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sound.h>

BeepSound::BeepSound()
{
    if (ca_context_create(&m_context) != CA_SUCCESS)
    {
        m_context = nullptr;
        return;
    }
    // The name the sound server lists the program under.
    ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, "Vexo", nullptr);
    // Opened now rather than by the first play, so that a machine where no driver can
    // start is known before a beep has to choose its way.
    if (ca_context_open(m_context) != CA_SUCCESS)
    {
        ca_context_destroy(m_context);
        m_context = nullptr;
    }
}

BeepSound::~BeepSound()
{
    if (m_context != nullptr)
        ca_context_destroy(m_context);
}

void BeepSound::Play(const wxString& path)
{
    // Only a regular file: the toolkit takes a directory's size for the length of its
    // data and aborts the program trying to allocate it, and opening a pipe would block
    // the window until some other program writes to it.
    if (!wxFileExists(path))
        return;
    if (m_context != nullptr)
    {
        const wxCharBuffer file = path.fn_str();
        if (file.length() == 0)
            return;
        // The library hands the sound to the server's own thread and returns; a file
        // it cannot read or a server that has gone away comes back as an error code,
        // which a beep has no one to tell.
        ca_context_play(m_context, 0, CA_PROP_MEDIA_FILENAME, file.data(), nullptr);
        return;
    }
    // A bad format or an absent sound device is reported through the toolkit's log,
    // which would open a message box in the middle of the chat.
    wxLogNull quiet;
    wxSound sound;
    if (sound.Create(path))
        sound.Play(wxSOUND_ASYNC);
}

namespace
{
BeepSound* g_replacement = nullptr;
} // namespace

void PlayBeepSound(const wxString& path)
{
    if (g_replacement != nullptr)
    {
        g_replacement->Play(path);
        return;
    }
    // One context for the program's life; made at the first beep, so a user who never
    // beeps never connects to the sound server.
    static BeepSound program;
    program.Play(path);
}

BeepSound* ReplaceBeepSound(BeepSound* replacement)
{
    BeepSound* previous = g_replacement;
    g_replacement = replacement;
    return previous;
}
