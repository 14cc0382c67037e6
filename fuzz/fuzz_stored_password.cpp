// Stored password entries come from a settings file that may be edited by hand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "text/stored_password.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool keyHome = [] {
        // Keep the fuzzer's key away from the user's own.
        setenv("XDG_CONFIG_HOME", "/tmp/vexo-fuzz-config", 1);
        return true;
    }();
    (void)keyHome;
    const wxString entry = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    ReadStoredPassword(entry);
    ReadStoredPassword("prot1:" + entry);
    return 0;
}
