// The account and ignore entries of "vexo.ini" as the session commands read them.
// Every function that moves the configuration's current path leaves it at the root.
#pragma once

#include <optional>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "text/colour.h"

class wxConfigBase;

// "accounts/" and the account key of the name.
wxString AccountGroup(const wxString& name);

// The names of the account groups, decoded and sorted by character code.
wxArrayString StoredAccountNames(wxConfigBase& config);

// The password to log in with when one is stored. A sealed entry that cannot be opened
// (the key was lost or replaced) counts as none, so the user is asked again rather
// than sent in with an empty password; an entry holding the empty text is a stored
// empty password.
std::optional<wxString> UsableStoredPassword(const wxConfigBase& config, const wxString& name);

// Stores the password of a login the server took, sealed. When no key for sealing can
// be had nothing is written (an entry already there stays): an empty entry would be
// sent as the password next time, where asking for it is right.
void StoreAccountPassword(wxConfigBase& config, const wxString& name, const wxString& password);

// The account's host, else the built-in lobby host.
wxString AccountServer(const wxConfigBase& config, const wxString& name);

// The port noted for a host under "server/", else the lobby's usual port.
wxString ServerPort(const wxConfigBase& config, const wxString& server);

struct LoginAccount
{
    wxString name;
    wxString password;
    wxString server;
    wxString port;
};

// The account that "autologin" names, with everything its group holds; nothing when
// there is no "autologin" at all. The group is the one of the stored key as written,
// so a key that no name encodes to still finds its own group.
std::optional<LoginAccount> AutoLoginAccount(const wxConfigBase& config);

// The decoded names of the entries under "ignored/", in the order the file keeps them.
wxArrayString IgnoredNames(wxConfigBase& config);

// The account's chat colour, else the language's default colour.
ColourValue ChatColourOf(const wxConfigBase& config, const wxConfigBase& language, const wxString& name);
