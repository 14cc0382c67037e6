// The form of an account password under the account group's "password" entry.
#pragma once

#include <wx/string.h>

// The entry to write: the password sealed with the per-user secret protection. The
// empty text when no key can be had, so a password is never written in the clear.
wxString ProtectPassword(const wxString& plain);

// The password an entry holds. A sealed entry that cannot be opened (key missing or
// changed, entry damaged) gives the empty text, which callers treat as no stored
// password; an entry without the mark is the legacy encoding.
wxString ReadStoredPassword(const wxString& entry);
