/*
 * Checks that a typed colour code is accepted only in the exact "<0x" plus eight hex digits plus
 * ">" form, with either case of x and digits.
 */
#include <gtest/gtest.h>

#include "mainwindow/manual_colour.h"

// No trimming is done: a leading or trailing space rejects the code, as do a letter O for the
// zero, a sign, a wrong length or the wrong brackets.
TEST(ManualColour, AcceptsOnlyTheTwelveCharacterForm)
{
    const struct
    {
        const char* typed;
        std::optional<ColourValue> value;
    } cases[] = {
        {"<0xFF0000FF>", 0xFF0000FF},
        {"<0xff0000ff>", 0xFF0000FF},
        {"<0XFF0000FF>", 0xFF0000FF},
        {"<0x00000000>", 0x00000000},
        {"<0xFFBB9F8C>", 0xFFBB9F8C},
        {" <0xFF0000FF>", std::nullopt},
        {"<0xFF0000FF> ", std::nullopt},
        {"<0xFF0000F>", std::nullopt},
        {"<0xFF0000FFF>", std::nullopt},
        {"<OxFF0000FF>", std::nullopt},
        {"<0yFF0000FF>", std::nullopt},
        {"[0xFF0000FF>", std::nullopt},
        {"<0xFF0000FF]", std::nullopt},
        {"<0xFF00G0FF>", std::nullopt},
        {"<0x-F0000FF>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, ParseTypedColourCode(c.typed)) << '"' << c.typed << '"';
}
