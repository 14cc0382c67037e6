// The account-key codec: Base64 over a text's 8-bit form with an alphabet of our own,
// so that a user name can stand as one component of a configuration path. The second
// alphabet reads stored passwords of the legacy form.
#pragma once

#include <string>

#include <wx/string.h>

// Each character becomes one byte: below 128 itself, else its single code-page byte,
// or "?" when the code page has none. One byte per character, always.
std::string EightBitForm(const wxString& text);

wxString EncodeBase64(const wxString& text, bool passwordAlphabet);
wxString DecodeBase64(const wxString& text, bool passwordAlphabet);
