#include "text/stored_password.h"

#include <optional>
#include <string>

#include "platform/secret_store.h"
#include "text/account_key.h"

wxString ProtectPassword(const wxString& plain)
{
    const wxScopedCharBuffer utf8 = plain.utf8_str();
    const std::optional<std::string> entry = ProtectSecret(std::string(utf8.data(), utf8.length()));
    return entry ? wxString::FromAscii(entry->c_str()) : wxString();
}

wxString ReadStoredPassword(const wxString& entry)
{
    // The mark is looked for in the text itself: a hand-edited file can give a text with
    // no UTF-8 form, and a marked entry must stay a damaged sealed one, never legacy.
    if (!entry.StartsWith(kProtectedEntryMark))
        return DecodeBase64(entry, true);
    const std::optional<std::string> plain = OpenSecret(entry.ToStdString(wxConvUTF8));
    return plain ? wxString::FromUTF8(plain->data(), plain->size()) : wxString();
}
