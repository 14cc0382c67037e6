#include "platform/sound.h"

#include <canberra.h>

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sound.h>

namespace
{
// A context connected to a sound server, or null where none can be reached; tried
// against a missing server this fails within milliseconds, so a beep may try it.
ca_context* OpenContext()
{
    ca_context* context = nullptr;
    if (ca_context_create(&context) != CA_SUCCESS)
        return nullptr;
    // The name the sound server lists the program under.
    ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Vexo", nullptr);
    // Opened now rather than by the first play, so that a machine where no driver can
    // start is known before a beep has to choose its way.
    if (ca_context_open(context) != CA_SUCCESS)
    {
        ca_context_destroy(context);
        return nullptr;
    }
    return context;
}

// Errors that come from the file itself; anything else may be a connection the server
// dropped (a restarted server leaves the context in a failed state for good).
bool IsFileError(int error)
{
    return error == CA_ERROR_NOTFOUND || error == CA_ERROR_CORRUPT || error == CA_ERROR_TOOBIG ||
           error == CA_ERROR_ACCESS || error == CA_ERROR_NOTSUPPORTED;
}
} // namespace

BeepSound::BeepSound() : m_context(OpenContext()), m_useServer(m_context != nullptr)
{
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
    if (m_useServer)
    {
        const wxCharBuffer file = path.fn_str();
        if (file.length() == 0)
            return;
        // The library hands the sound to the server's own thread and returns; a file
        // it cannot read comes back as an error code, which a beep has no one to tell.
        const auto play = [&] {
            return m_context == nullptr ? CA_ERROR_STATE
                                        : ca_context_play(m_context, 0, CA_PROP_MEDIA_FILENAME,
                                                          file.data(), nullptr);
        };
        const int error = play();
        if (error == CA_SUCCESS || IsFileError(error))
            return;
        // A fresh connection once, not a retry loop: with no server at all the beep
        // stays silent, and the next beep tries again. Not for a bad file, since
        // dropping the context would cut short a beep still playing on it.
        if (m_context != nullptr)
            ca_context_destroy(m_context);
        m_context = OpenContext();
        play();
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
    // One player for the program's life; made at the first beep, so a user who never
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
