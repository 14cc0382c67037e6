// "vexo.ini" may be edited by hand: whatever it holds, reading it, changing an account
// and saving it must hold together, and a saved file must read back to itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/log.h>

#include "settings/settings_store.h"

namespace
{
// What the program does to the accounts: read, write, delete and rename by key.
void TouchAccounts(SettingsStore& config)
{
    config.SetPath("/accounts");
    wxArrayString keys;
    wxString key;
    long cookie = 0;
    for (bool more = config.GetFirstGroup(key, cookie); more; more = config.GetNextGroup(key, cookie))
        keys.Add(key);
    config.SetPath("/");
    for (const wxString& k : keys)
    {
        config.Read("accounts/" + k + "/password", wxString());
        config.ReadLong("accounts/" + k + "/chatcolor", 0);
        config.Write("accounts/" + k + "/password", "prot1:x");
        config.HasEntry("ignored/" + k);
    }
    if (!keys.empty())
    {
        config.SetPath("accounts/");
        config.RenameGroup(keys[0], keys[0].Upper() + "x");
        config.SetPath("/");
        config.DeleteEntry("accounts/" + keys.back() + "/chatcolor");
        config.DeleteGroup("accounts/" + keys.back());
    }
    config.Write("ignored/Ym9I", true);
    config.DeleteEntry("ignored/Ym9i", true);
    config.Write("layout/width", 700L);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxLogNull quiet;
    SettingsStore config;
    if (!config.ParseUtf8(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    TouchAccounts(config);
    const std::string saved = config.SaveUtf8();

    // A line that holds a NUL is cut there on saving, as the toolkit does, and may run
    // into the next one; any other saved file reads back to the very same bytes.
    if (saved.find('\0') != std::string::npos || std::string(reinterpret_cast<const char*>(data), size).find('\0') != std::string::npos)
        return 0;
    SettingsStore reread;
    if (!reread.ParseUtf8(saved) || reread.SaveUtf8() != saved)
        __builtin_trap();
    return 0;
}
