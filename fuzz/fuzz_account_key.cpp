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
    // Whatever a name holds, its key decodes back to its 8-bit form.
    const wxString name = FromLobbyBytes(reinterpret_cast<const char*>(data), size);
    const std::string eightBit = EightBitForm(name);
    if (ToLobbyBytes(DecodeBase64(EncodeBase64(name, false), false)) != eightBit &&
        eightBit.find('\0') == std::string::npos)
        __builtin_trap();
    return 0;
}
