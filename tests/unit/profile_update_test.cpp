/*
 * Checks how an edited own profile is turned into an /update command. IcqArgument and AgeArgument
 * normalise the numeric fields, and PrepareUpdateText cleans and escapes the free texts so that
 * DecodeProfileTokens gives back what was typed. BuildUpdateCommand quotes all seven fields in
 * order.
 */
#include <gtest/gtest.h>

#include "profile/whois_tokens.h"

// Leading spaces and a "+" are skipped, and digits are read until the first other character. A
// number outside the signed 32-bit range, or no digits at all, gives "-1".
TEST(ProfileUpdate, IcqArgumentIsTheNumberTheTextBeginsWith)
{
    const struct
    {
        const char* text;
        const char* sent;
    } cases[] = {
        {"12345", "12345"}, {"12ab", "12"},  {"  +7 x", "7"},    {"-5", "-5"},
        {"abc", "-1"},      {"", "-1"},      {"-", "-1"},        {"2147483647", "2147483647"},
        {"2147483648", "-1"}, {"-2147483648", "-2147483648"},   {"99999999999999999999", "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sent, IcqArgument(c.text)) << '"' << c.text << '"';
}

// Only 0 to 99 with nothing after the digits is accepted, padded to two digits. Leading spaces and
// a "+" are allowed, but a trailing space, a minus sign or 100 give "-1".
TEST(ProfileUpdate, AgeArgumentIsTwoDigitsOrNone)
{
    const struct
    {
        const char* text;
        const char* sent;
    } cases[] = {
        {"5", "05"},  {"0", "00"},  {"42", "42"}, {"99", "99"}, {" +7", "07"},
        {"100", "-1"}, {"7x", "-1"}, {"-3", "-1"}, {"", "-1"},  {"5 ", "-1"}, {"x", "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sent, AgeArgument(c.text)) << '"' << c.text << '"';
}

TEST(ProfileUpdate, PreparedTextsAreCleanedThenEscaped)
{
    // Escaping happens after tabs and newlines are removed. The second argument keeps newlines,
    // which only the description is given.
    EXPECT_EQ("a%22b%25", PrepareUpdateText("a\"b%", false));
    EXPECT_EQ("%2522", PrepareUpdateText("%22", false));
    EXPECT_EQ("Berlin", PrepareUpdateText("Ber\tl\nin", false));
    EXPECT_EQ("one\ntwo", PrepareUpdateText("one\n\ttwo", true));
    // What was typed comes back as typed when the profile is shown again.
    const struct
    {
        size_t token; // e-mail, place, description
        const char* typed;
    } rows[] = {{5, "a\"b%"}, {5, "%22"}, {7, "%2522\"%"}, {10, "one\ntwo%25\""}};
    for (const auto& row : rows)
    {
        wxArrayString reply;
        // Eleven empty tokens are just enough to reach index 10, the description.
        reply.Add(wxString(), 11);
        reply[row.token] = PrepareUpdateText(row.typed, row.token == 10);
        EXPECT_EQ(row.typed, DecodeProfileTokens(reply)[row.token]) << row.typed;
    }
}

TEST(ProfileUpdate, CommandForAnEditedOwnProfile)
{
    EXPECT_EQ("/update \"Bob\" \"bob%22x%25\" \"-1\" \"Ber lin\" \"05\" \"0\" \"hi\"",
              BuildUpdateCommand("Bob", PrepareUpdateText("bob\"x%", false), "",
                                 PrepareUpdateText("Ber\t lin", false), "5", 0,
                                 PrepareUpdateText("hi", true)));
    // An empty age gives "-1", "12ab" gives "12", and a gender of -1 is sent as "-1". The free
    // texts here are passed in unprepared.
    EXPECT_EQ("/update \"\" \"\" \"12\" \"\" \"-1\" \"-1\" \"a\nb\"",
              BuildUpdateCommand("", "", "12ab", "", "", -1, "a\nb"));
}
