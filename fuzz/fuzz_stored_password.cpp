// Stored password entries come from a settings file that may be edited by hand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/secret_store.h"
#include "text/stored_password.h"

namespace
{
// A configuration home of this run's own, with its key made before the first input, so
// that sealed entries get as far as being opened. Removed when the run ends.
struct KeyHome
{
    KeyHome()
    {
        char pattern[] = "/tmp/vexo-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        path = pattern;
        setenv("XDG_CONFIG_HOME", pattern, 1);
        if (ProtectPassword("key").empty())
            std::abort();
    }
    ~KeyHome() { std::filesystem::remove_all(path); }
    std::string path;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const KeyHome home;
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const wxString mark(kProtectedEntryMark);
    // Only the sealing makes an entry that opens: no text made without the key may
    // pass for a sealed password.
    const wxString read = ReadStoredPassword(text);
    if (text.StartsWith(mark) && !read.empty())
        __builtin_trap();
    if (!ReadStoredPassword(mark + text).empty())
        __builtin_trap();
    // A password as a text field gives it: text that reads back as the bytes it came
    // from (the toolkit's decoder lets some malformed sequences through).
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (std::string(utf8.data(), utf8.length()) != std::string(reinterpret_cast<const char*>(data), size))
        return 0;
    if (ReadStoredPassword(ProtectPassword(text)) != text)
        __builtin_trap();
    return 0;
}
