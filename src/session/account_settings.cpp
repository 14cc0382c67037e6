/*
 * Reads and writes the account, password, server and ignore entries of a wxConfigBase. Account
 * groups are named by the encoded key that AccountGroup builds, and the group listings decode
 * those keys back into names. DecodedNamesUnder is the only routine here that moves the current
 * path, and it returns the path to the root, so the other functions can build full paths from
 * there.
 */
#include "session/account_settings.h"

#include <string>

#include <wx/confbase.h>

#include "platform/addresses.h"
#include "platform/secret_store.h"
#include "text/account_key.h"
#include "text/stored_password.h"

namespace
{
// Decoded names of the entries or subgroups of a top-level group, path back at root.
template <typename First, typename Next>
wxArrayString DecodedNamesUnder(wxConfigBase& config, const wxString& group, First first, Next next)
{
    wxArrayString names;
    // Entering a missing group would create it, and an empty group is worth nothing.
    if (config.HasGroup(group))
    {
        config.SetPath("/" + group);
        wxString key;
        long cookie = 0;
        // GetFirst and GetNext are called through member pointers, so one loop serves both groups
        // and entries; the cookie carries the enumeration from one call to the next.
        for (bool more = (config.*first)(key, cookie); more; more = (config.*next)(key, cookie))
            names.Add(DecodeBase64(key, false));
    }
    // This runs even when the group is missing, so the caller always finds the path at the root.
    config.SetPath("/");
    return names;
}
} // namespace

wxString AccountGroup(const wxString& name)
{
    return "accounts/" + EncodeBase64(name, false);
}

wxArrayString StoredAccountNames(wxConfigBase& config)
{
    wxArrayString names =
        DecodedNamesUnder(config, "accounts", &wxConfigBase::GetFirstGroup, &wxConfigBase::GetNextGroup);
    // The names are sorted after decoding, so the order is that of the names, not of their encoded
    // keys.
    names.Sort();
    return names;
}

std::optional<wxString> UsableStoredPassword(const wxConfigBase& config, const wxString& name)
{
    const wxString path = AccountGroup(name) + "/password";
    if (!config.Exists(path))
        return std::nullopt;
    const wxString entry = config.Read(path, wxString());
    // Only an entry that counts as protected is tried with OpenSecret, on its UTF-8 bytes; a plain
    // entry goes to ReadStoredPassword as it was read.
    const std::string bytes = entry.ToStdString(wxConvUTF8);
    if (IsProtectedEntry(bytes) && !OpenSecret(bytes))
        return std::nullopt;
    return ReadStoredPassword(entry);
}

void StoreAccountPassword(wxConfigBase& config, const wxString& name, const wxString& password)
{
    const wxString sealed = ProtectPassword(password);
    if (!sealed.empty())
        config.Write(AccountGroup(name) + "/password", sealed);
}

wxString AccountServer(const wxConfigBase& config, const wxString& name)
{
    return config.Read(AccountGroup(name) + "/server", wxString(kDefaultLobbyHost));
}

wxString ServerPort(const wxConfigBase& config, const wxString& server)
{
    // The host goes into the path as written, without the encoding that account names get.
    return config.Read("server/" + server + "/port", wxString(kDefaultLobbyPort));
}

std::optional<LoginAccount> AutoLoginAccount(const wxConfigBase& config)
{
    if (!config.Exists("autologin"))
        return std::nullopt;
    const wxString key = config.Read("autologin", wxString());
    const wxString group = "accounts/" + key;
    LoginAccount account;
    account.name = DecodeBase64(key, false);
    // The password is read without the protected-entry test that UsableStoredPassword makes; a
    // missing entry is passed on as the empty text.
    account.password = ReadStoredPassword(config.Read(group + "/password", wxString()));
    account.server = config.Read(group + "/server", wxString(kDefaultLobbyHost));
    account.port = config.Read(group + "/port", wxString(kDefaultLobbyPort));
    return account;
}

wxArrayString IgnoredNames(wxConfigBase& config)
{
    return DecodedNamesUnder(config, "ignored", &wxConfigBase::GetFirstEntry, &wxConfigBase::GetNextEntry);
}

ColourValue ChatColourOf(const wxConfigBase& config, const wxConfigBase& language, const wxString& name)
{
    return ReadColourValue(config, AccountGroup(name) + "/chatcolor", ReadDefaultColour(language));
}
