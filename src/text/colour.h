// Colour values (0xAABBGGRR, the top byte an intensity that darkens towards black),
// the colour codes written into chat text, and the HTML spans of the chat log.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

class wxConfigBase;

using ColourValue = std::uint32_t;

// A colour code is the prefix, eight hexadecimal digits (A A B B G G R R) and ">".
// Wide literals: a narrow one would go through the locale's converter for every line.
inline constexpr const wxChar* kColourCodePrefix = wxS("<0x");
inline constexpr std::size_t kColourCodeLength = 12;

inline constexpr ColourValue kDefaultColour = 0xFFBB9F8C;
// The colours of the program's own lines; their codes stand in the built-in templates.
inline constexpr ColourValue kEventColour = 0xA050FFFF;     // lobby events
inline constexpr ColourValue kEventNameColour = 0xFF80FFFF; // names inside event lines
inline constexpr ColourValue kErrorColour = 0xFF0000FF;     // errors, a slap's fixed words
inline constexpr ColourValue kSlapNameColour = 0xFF2153E8;  // the slapped user's name
inline constexpr ColourValue kAdminColour = 0xFF00FFFF;     // administrator messages
inline constexpr ColourValue kWhisperColour = 0xFFFFFFFF;   // whispers, "<*>" of the welcome

// The chat view's and the HTML log's background, a plain colour rather than a value.
inline constexpr unsigned char kChatBackgroundRed = 31;
inline constexpr unsigned char kChatBackgroundGreen = 48;
inline constexpr unsigned char kChatBackgroundBlue = 56;

// The language key of the default colour, stored like every colour value in a
// configuration file: as the decimal text of the value taken as a signed 32-bit number.
inline constexpr const char* kDefaultColourKey = "translations/channel/defaultcolor";

struct ShownRgb
{
    unsigned char red;
    unsigned char green;
    unsigned char blue;

    bool operator==(const ShownRgb& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
};

bool IsHexDigit(wxUniChar c);

// True when every character is a hexadecimal digit of either case, also for "".
bool IsHexString(const wxString& text);

// Two upper-case hexadecimal digits of the low 8 bits, the high half first.
wxString HexByte(unsigned long value);

wxString ColourValueToCode(ColourValue value);

// The value of the eight digits at positions 3 to 10. The caller has checked them with
// IsHexString; the prefix and the closing ">" are not looked at.
ColourValue ParseColourCode(const wxString& code);

// Each channel scaled by the intensity with the remainder dropped (1 * 128 / 255 is 0).
ShownRgb ShownColour(ColourValue value);

// "<span style="color:#RRGGBB">" with the shown colour of the code.
wxString ColourCodeToSpan(const wxString& code);

// A colour value from a configuration entry; a missing entry, or one that is not a
// decimal integer within the signed 32-bit range, gives the fallback.
ColourValue ReadColourValue(const wxConfigBase& config, const wxString& key, ColourValue fallback);

ColourValue ReadDefaultColour(const wxConfigBase& language);

// The form in which a colour value is written to a configuration entry.
long ColourValueToConfigNumber(ColourValue value);
