// Sound output for beeps.
#pragma once

#include <wx/string.h>

struct ca_context;

// Plays beep sounds. The toolkit's wxSound writes only to the OSS device, which today's
// desktops do not have, so the desktop's sound server is reached through libcanberra
// (PulseAudio or PipeWire, else ALSA); where that library cannot start at all, wxSound
// is still tried, so a machine with the OSS device beeps.
class BeepSound
{
public:
    // Opens the library's context; whether beeps go to a sound server or to wxSound is
    // decided now, for the player's whole life (PULSE_SERVER and the like are read here
    // and again whenever the connection has to be made anew).
    BeepSound();
    virtual ~BeepSound();
    BeepSound(const BeepSound&) = delete;
    BeepSound& operator=(const BeepSound&) = delete;

    // Starts playing a WAV file and returns at once; a beep while another plays may
    // overlap it. A file that cannot be loaded or played, the empty path included,
    // plays nothing, and nothing is reported: a beep must never interrupt the chat
    // with a message. A sound server that went away since the last beep (restarted by
    // an update, say) is connected to anew, once per beep.
    virtual void Play(const wxString& path);

protected:
    // For stand-ins that play nothing.
    struct Silent
    {
    };
    explicit BeepSound(Silent) {}

private:
    ca_context* m_context = nullptr;
    // The context opened at start: beeps stay with the sound server even while it is
    // gone, rather than falling to wxSound.
    bool m_useServer = false;
};

// Plays through the program's player, made at the first beep.
void PlayBeepSound(const wxString& path);

// Puts a player in place of the program's one (null puts it back); returns the one it
// replaced. The caller keeps ownership.
BeepSound* ReplaceBeepSound(BeepSound* replacement);
