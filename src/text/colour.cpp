/*
 * Converts colour values to and from their chat codes, the log's span colours and configuration
 * numbers; every shown colour passes through the intensity scaling of ShownColour.
 */
#include "text/colour.h"

#include <limits>

#include <wx/confbase.h>

namespace
{
const char kHexDigits[] = "0123456789ABCDEF";

// Only hexadecimal digits reach this (the callers check with IsHexString); anything
// else counts as 0.
unsigned DigitValue(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    if (v >= '0' && v <= '9')
        return v - '0';
    if (v >= 'A' && v <= 'F')
        return v - 'A' + 10;
    if (v >= 'a' && v <= 'f')
        return v - 'a' + 10;
    return 0;
}

unsigned char Scaled(ColourValue value, int shift)
{
    // Example: intensity 0x80 with a full channel gives 255 * 128 / 255 = 128; full intensity
    // leaves a channel as it is.
    const unsigned intensity = value >> 24;
    const unsigned channel = (value >> shift) & 0xFF;
    return static_cast<unsigned char>(channel * intensity / 255);
}
} // namespace

bool IsHexDigit(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    return (v >= '0' && v <= '9') || (v >= 'A' && v <= 'F') || (v >= 'a' && v <= 'f');
}

bool IsHexString(const wxString& text)
{
    for (wxUniChar c : text)
        if (!IsHexDigit(c))
            return false;
    return true;
}

wxString HexByte(unsigned long value)
{
    // Only the low byte is used, so callers can pass a shifted value without masking it.
    const wxChar digits[] = {static_cast<wxChar>(kHexDigits[(value >> 4) & 0xF]),
                             static_cast<wxChar>(kHexDigits[value & 0xF])};
    return wxString(digits, 2);
}

wxString ColourValueToCode(ColourValue value)
{
    wxString code = kColourCodePrefix;
    // The digits go from the top byte down, so 0xFFBB9F8C gives "<0xFFBB9F8C>".
    code += HexByte(value >> 24);
    code += HexByte(value >> 16);
    code += HexByte(value >> 8);
    code += HexByte(value);
    code += wxS('>');
    return code;
}

ColourValue ParseColourCode(const wxString& code)
{
    ColourValue value = 0;
    const size_t first = 3;
    for (size_t i = first; i < first + 8; ++i)
        value = value * 16 + (i < code.length() ? DigitValue(code[i]) : 0);
    return value;
}

ShownRgb ShownColour(ColourValue value)
{
    // Red sits in the lowest byte and blue in the third.
    return {Scaled(value, 0), Scaled(value, 8), Scaled(value, 16)};
}

wxString ColourCodeToSpan(const wxString& code)
{
    const ShownRgb rgb = ShownColour(ParseColourCode(code));
    wxString span = wxS("<span style=\"color:#");
    span += HexByte(rgb.red);
    span += HexByte(rgb.green);
    span += HexByte(rgb.blue);
    span += wxS("\">");
    return span;
}

ColourValue ReadColourValue(const wxConfigBase& config, const wxString& key, ColourValue fallback)
{
    long number = 0;
    if (!config.Read(key, &number))
        return fallback;
    // The check matters where long is wider than 32 bits; without it the cast below would wrap a
    // larger number.
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return fallback;
    // Through the signed type, so a stored -1 reads back as 0xFFFFFFFF.
    return static_cast<ColourValue>(static_cast<std::int32_t>(number));
}

ColourValue ReadDefaultColour(const wxConfigBase& language)
{
    return ReadColourValue(language, kDefaultColourKey, kDefaultColour);
}

long ColourValueToConfigNumber(ColourValue value)
{
    // The inverse of the reading above: 0xFFFFFFFF is written as -1.
    return static_cast<std::int32_t>(value);
}
