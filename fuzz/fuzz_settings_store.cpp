// "vexo.ini" may be edited by hand: whatever it holds, reading it, changing an account
// and saving it must hold together, a saved file must read back to itself, and every
// value the program writes must read back as it was written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// Values made of the input's lines, one byte a character (NUL left out: no value the
// program writes holds one), so that backslashes, quotes, blanks at either end, tabs,
// "=", "[" and ";" all reach the value escaping.
std::vector<wxString> ValuesOf(const std::string& input)
{
    std::vector<wxString> values;
    for (size_t from = 0; from <= input.size() && values.size() < 16;)
    {
        size_t end = input.find('\n', from);
        if (end == std::string::npos)
            end = input.size();
        wxString value;
        for (size_t n = from; n < end; ++n)
            if (input[n] != '\0')
                value += wxUniChar(static_cast<unsigned char>(input[n]));
        values.push_back(value);
        from = end + 1;
    }
    return values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static wxLogNull quiet;
    const std::string input(reinterpret_cast<const char*>(data), size);
    SettingsStore config;
    // A file that is not UTF-8 leaves the store empty; the values are written all the same.
    if (config.ParseUtf8(input))
        TouchAccounts(config);
    const std::vector<wxString> values = ValuesOf(input);
    for (size_t n = 0; n < values.size(); ++n)
        config.Write(wxString::Format("written/v%zu", n), values[n]);
    const std::string saved = config.SaveUtf8();

    // A saved file reads back to the very same bytes, NULs and all.
    SettingsStore reread;
    if (!reread.ParseUtf8(saved) || reread.SaveUtf8() != saved)
        __builtin_trap();
    for (size_t n = 0; n < values.size(); ++n)
        if (reread.Read(wxString::Format("written/v%zu", n), wxString("(missing)")) != values[n])
            __builtin_trap();
    return 0;
}
