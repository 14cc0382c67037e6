/*
 * Checks colour codes and hex helpers, how a colour value's top byte darkens the shown RGB, and
 * how the default colour is read from and written to configuration as a signed decimal.
 */
#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include "text/colour.h"

TEST(Colour, CodesAndHexDigits)
{
    EXPECT_EQ("<0xFFBB9F8C>", ColourValueToCode(0xFFBB9F8C));
    EXPECT_EQ("<0x00000000>", ColourValueToCode(0));

    EXPECT_EQ(0xFFBB9F8Cu, ParseColourCode("<0xffbb9f8c>"));
    EXPECT_EQ(0xFFBB9F8Cu, ParseColourCode("<0XFFBB9F8C>"));
    EXPECT_EQ(0x0123ABCDu, ParseColourCode("<0x0123aBcD>"));

    // Only the low byte is formatted, so 0x1AB gives "AB", padded to two upper-case digits.
    EXPECT_EQ("AB", HexByte(0x1AB));
    EXPECT_EQ("05", HexByte(5));

    // The empty string counts as hex. A sign, a space or a non-hex letter does not.
    for (const char* hex : {"", "12ab", "0123456789ABCDEFabcdef"})
        EXPECT_TRUE(IsHexString(hex)) << hex;
    for (const char* notHex : {"12G4", "12 4", "x", "-1"})
        EXPECT_FALSE(IsHexString(notHex)) << notHex;
}

// The expected values scale each channel by the top byte out of 255 and drop the remainder.
// Example: 0xA050FFFF has 0xA0 = 160, so 255 becomes 160 (A0) and 0x50 = 80 becomes 80*160/255 =
// 50.2, shown as 50 (32).
TEST(Colour, IntensityDarkensWithTheRemainderDropped)
{
    const struct
    {
        ColourValue value;
        ShownRgb shown;
        const char* span;
    } cases[] = {
        {0xFFBB9F8C, {140, 159, 187}, "<span style=\"color:#8C9FBB\">"},
        {0xA050FFFF, {160, 160, 50}, "<span style=\"color:#A0A032\">"},
        {0xFF0000FF, {255, 0, 0}, "<span style=\"color:#FF0000\">"},
        {0xFF2153E8, {232, 83, 33}, "<span style=\"color:#E85321\">"},
        {0x00FFFFFF, {0, 0, 0}, "<span style=\"color:#000000\">"},
        {0x0012AB34, {0, 0, 0}, "<span style=\"color:#000000\">"},
        {0x80010101, {0, 0, 0}, "<span style=\"color:#000000\">"},
        {0xFF123456, {0x56, 0x34, 0x12}, "<span style=\"color:#563412\">"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(ColourValueToCode(c.value));
        const ShownRgb shown = ShownColour(c.value);
        EXPECT_EQ(c.shown.red, shown.red);
        EXPECT_EQ(c.shown.green, shown.green);
        EXPECT_EQ(c.shown.blue, shown.blue);
        EXPECT_EQ(c.span, ColourCodeToSpan(ColourValueToCode(c.value)));
    }
}

// The value is read as a signed 32-bit decimal: -4481140 is 0xFFBB9F8C in two's complement.
// Numbers outside that range, words and hex text all give kDefaultColour, as does a missing entry.
TEST(Colour, ConfigurationEntriesAreSigned32BitDecimals)
{
    const struct
    {
        const char* file;
        ColourValue expected;
    } cases[] = {
        {"", kDefaultColour},
        {"[translations/channel]\ndefaultcolor=-4481140\n", 0xFFBB9F8C},
        {"[translations/channel]\ndefaultcolor=-16711936\n", 0xFF00FF00},
        {"[translations/channel]\ndefaultcolor=2147483647\n", 0x7FFFFFFF},
        {"[translations/channel]\ndefaultcolor=-2147483648\n", 0x80000000},
        {"[translations/channel]\ndefaultcolor=4282351756\n", kDefaultColour},
        {"[translations/channel]\ndefaultcolor=-2147483649\n", kDefaultColour},
        {"[translations/channel]\ndefaultcolor=green\n", kDefaultColour},
        {"[translations/channel]\ndefaultcolor=0xFF00FF00\n", kDefaultColour},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        wxStringInputStream stream(c.file);
        wxFileConfig config(stream);
        EXPECT_EQ(c.expected, ReadDefaultColour(config));
    }
    EXPECT_EQ(-4481140L, ColourValueToConfigNumber(kDefaultColour));
    // With the top bit clear, the number written is positive.
    EXPECT_EQ(16777215L, ColourValueToConfigNumber(0x00FFFFFF));
}
