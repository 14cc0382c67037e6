// Account keys and stored passwords come from a settings file that may be edited by hand.
#include <cstddef>
#include <cstdint>

#include "platform/codepage.h"
#include "text/account_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    DecodeBase64(text, false);
    DecodeBase64(text, true);
    // Whatever a name or password holds, its encoding in either alphabet decodes back
    // to its 8-bit form, and a key never holds "/", so it stays one path component.
    const wxString name = FromLobbyBytes(reinterpret_cast<const char*>(data), size);
    const std::string eightBit = EightBitForm(name);
    if (eightBit.find('\0') != std::string::npos)
        return 0;
    for (const bool passwordAlphabet : {false, true})
    {
        const wxString encoded = EncodeBase64(name, passwordAlphabet);
        if (ToLobbyBytes(DecodeBase64(encoded, passwordAlphabet)) != eightBit ||
            encoded.Find('/') != wxNOT_FOUND)
            __builtin_trap();
    }
    return 0;
}
