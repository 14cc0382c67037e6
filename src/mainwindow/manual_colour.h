// A colour code typed by the user, as Manual Color accepts it.
#pragma once

#include <optional>

#include <wx/string.h>

#include "text/colour.h"

// The value of a well-formed code: exactly 12 characters, "<0x" or "<0X", eight
// hexadecimal digits of either case and ">". Anything else, blanks around it included,
// gives nothing.
std::optional<ColourValue> ParseTypedColourCode(const wxString& text);
