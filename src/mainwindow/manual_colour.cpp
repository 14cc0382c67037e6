/*
 * Checks a typed code's length, its "<0x" or "<0X" start, closing ">" and eight hex digits before
 * ParseColourCode reads it.
 */
#include "mainwindow/manual_colour.h"

std::optional<ColourValue> ParseTypedColourCode(const wxString& text)
{
    if (text.length() != kColourCodeLength)
        return std::nullopt;
    if (text[0] != '<' || text[1] != '0' || (text[2] != 'x' && text[2] != 'X') || text[11] != '>')
        return std::nullopt;
    if (!IsHexString(text.substr(3, 8)))
        return std::nullopt;
    return ParseColourCode(text);
}
