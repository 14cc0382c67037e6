/*
 * Bridges colour values and wxColour objects, applying intensity when a value is shown.
 */
#include "text/colour_wx.h"

ColourValue ColourToValue(const wxColour& colour)
{
    // Packed as 0xFF, then blue, green and red, the byte order the values use.
    return 0xFF000000u + static_cast<ColourValue>(colour.Blue()) * 65536u +
           static_cast<ColourValue>(colour.Green()) * 256u + colour.Red();
}

wxColour ColourValueToColour(ColourValue value)
{
    const ShownRgb rgb = ShownColour(value);
    return wxColour(rgb.red, rgb.green, rgb.blue, wxALPHA_OPAQUE);
}

wxColour ColourCodeToColour(const wxString& code)
{
    return ColourValueToColour(ParseColourCode(code));
}

wxColour ChatBackgroundColour()
{
    return wxColour(kChatBackgroundRed, kChatBackgroundGreen, kChatBackgroundBlue, wxALPHA_OPAQUE);
}
