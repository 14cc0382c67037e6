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
    const std::string text = entry.ToStdString(wxConvUTF8);
    if (!IsProtectedEntry(text))
        return DecodeBase64(entry, true);
    const std::optional<std::string> plain = OpenSecret(text);
    return plain ? wxString::FromUTF8(plain->data(), plain->size()) : wxString();
}
