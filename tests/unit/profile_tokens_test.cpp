/*
 * Checks how a whois reply split into tokens is read. It covers where each game's statistics sit
 * and how many game blocks fit, the reading of missing tokens, percent decoding of the free-text
 * fields, the status line, the sentinel values and codes, and the last-played day shown in local
 * time.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "profile/whois_tokens.h"
#include "support/test_support.h"

namespace
{
// Tokens are "t0", "t1", and so on, so a misplaced index shows up as a wrong name.
wxArrayString TokenList(size_t count)
{
    wxArrayString tokens;
    for (size_t i = 0; i < count; ++i)
        tokens.Add(wxString::Format("t%zu", i));
    return tokens;
}
} // namespace

// The expected indices step by 37 per game and by 7 per period. Within a period, the token between
// disconnects and position is skipped, for example 16 for game 0, period 0.
TEST(ProfileStatistics, IndicesOfGameAndPeriod)
{
    const struct
    {
        size_t game, period;
        StatisticsIndices expected;
    } cases[] = {
        {0, 0, {12, 13, 14, 15, 17, 18}},
        {1, 2, {49, 64, 65, 66, 68, 69}},
        {0, 4, {12, 41, 42, 43, 45, 46}},
    };
    for (const auto& c : cases)
    {
        const StatisticsIndices at = StatisticsTokenIndices(c.game, c.period);
        SCOPED_TRACE(testing::Message() << "game " << c.game << " period " << c.period);
        EXPECT_EQ(c.expected.lastPlayed, at.lastPlayed);
        EXPECT_EQ(c.expected.victories, at.victories);
        EXPECT_EQ(c.expected.defeats, at.defeats);
        EXPECT_EQ(c.expected.disconnects, at.disconnects);
        EXPECT_EQ(c.expected.position, at.position);
        EXPECT_EQ(c.expected.rank, at.rank);
    }
}

// A block counts only when its last rank token exists. Example: game 0's period 4 rank is at 46,
// so 47 tokens give one block, and game 1's is at 83, so 84 give two.
TEST(ProfileStatistics, ListsOnlyBlocksWhoseShownTokensAllExist)
{
    const struct
    {
        size_t tokens, blocks;
    } cases[] = {{0, 0},  {11, 0}, {12, 0}, {30, 0},  {46, 0},  {47, 1}, {48, 1},
                 {60, 1}, {83, 1}, {84, 2}, {85, 2}, {100, 2}, {120, 2}, {121, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(c.blocks, StatisticsBlockCount(c.tokens)) << c.tokens << " tokens";
}

// For every list length up to 200, each block counted must lie wholly inside the list and must not
// reach into the next block.
TEST(ProfileStatistics, NoListedBlockReadsPastTheListOrIntoTheNextBlock)
{
    for (size_t count = 0; count <= 200; ++count)
    {
        const size_t blocks = StatisticsBlockCount(count);
        for (size_t g = 0; g < blocks; ++g)
        {
            EXPECT_LT(kProfileHeadTokens + kStatsBlockTokens * g, count);
            for (int p = 0; p < kStatsPeriods; ++p)
            {
                const StatisticsIndices at = StatisticsTokenIndices(g, p);
                EXPECT_LT(at.rank, count) << count << " tokens, game " << g << " period " << p;
                EXPECT_LT(at.rank, kProfileHeadTokens + kStatsBlockTokens * (g + 1));
                // lastPlayed lies strictly after the block's start, so it is never the block's
                // first token.
                EXPECT_GT(at.lastPlayed, kProfileHeadTokens + kStatsBlockTokens * g);
            }
        }
    }
}

// An index past the end, including any index into an empty list, reads as an empty string.
TEST(ProfileTokens, MissingTokenReadsAsEmpty)
{
    const wxArrayString tokens = TokenList(3);
    EXPECT_EQ("t2", TokenAt(tokens, 2));
    EXPECT_EQ("", TokenAt(tokens, 3));
    EXPECT_EQ("", TokenAt(wxArrayString(), 0));
}

// Only tokens 5, 7 and 10 are decoded. Tabs are removed from all three, but newlines only from 5
// and 7, and the percent escape is undone once. The result is a copy.
TEST(ProfileTokens, DecodesOnlyEmailPlaceAndDescription)
{
    wxArrayString tokens = TokenList(12);
    tokens[1] = "n%22";
    tokens[5] = "a%22b%25c%2522\td\ne";
    tokens[7] = "Ber\tl\nin";
    tokens[10] = "line%25\n\tnext";
    tokens[11] = "%22";
    const wxArrayString decoded = DecodeProfileTokens(tokens);
    ASSERT_EQ(12u, decoded.size());
    EXPECT_EQ("n%22", decoded[1]);
    EXPECT_EQ("a\"b%c%22de", decoded[5]);
    EXPECT_EQ("Berlin", decoded[7]);
    EXPECT_EQ("line%\nnext", decoded[10]);
    EXPECT_EQ("%22", decoded[11]);
    EXPECT_EQ("a%22b%25c%2522\td\ne", tokens[5]) << "the caller's list is not changed";
}

// Lists too short to hold some of the decoded fields come back with the same length.
TEST(ProfileTokens, ShortListsDecodeWithoutGrowing)
{
    for (size_t count : {0, 5, 6, 8, 10})
        EXPECT_EQ(count, DecodeProfileTokens(TokenList(count)).size());
}

// Only the first character decides: "#" means channel and "$" means game, and the rest of the text
// fills <%0>. Any other marker in the chosen text becomes empty, and the "Not logged" text is used
// unfilled.
TEST(ProfileTokens, StatusText)
{
    const struct
    {
        const char* whereabouts;
        const char* shown;
    } cases[] = {
        {"#Selvane", "On channel Selvane"},
        {"$Brennock 3", "In game Brennock 3"},
        {"#", "On channel "},
        {"x#Selvane", "Not logged"},
        {"", "Not logged"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, ProfileStatusText(c.whereabouts, "On channel <%0>", "In game <%0>",
                                             "Not logged"));
    EXPECT_EQ("<%0>", ProfileStatusText("", "", "", "<%0>")) << "the other text is not filled";
    EXPECT_EQ("[x]", ProfileStatusText("#x", "[<%0><%1><%3>]", "", ""));
}

// 4294967295 for ICQ and 255 for age mean no value and show empty. Gender and game codes must
// match exactly, without leading zeros or spaces.
TEST(ProfileTokens, SentinelsAndCodes)
{
    EXPECT_EQ("", IcqFieldText("4294967295"));
    EXPECT_EQ("0", IcqFieldText("0"));
    EXPECT_EQ("", AgeFieldText("255"));
    EXPECT_EQ("0", AgeFieldText("0"));

    EXPECT_EQ(0, GenderFromToken("0"));
    EXPECT_EQ(1, GenderFromToken("1"));
    for (const char* other : {"2", "", "00", " 1"})
        EXPECT_EQ(-1, GenderFromToken(other)) << other;

    EXPECT_EQ("Quorrin", GameNameForId("0"));
    EXPECT_EQ("Calvornis", GameNameForId("1"));
    EXPECT_EQ("Brennock", GameNameForId("2"));
    for (const char* other : {"3", "", "01", "t"})
        EXPECT_EQ("?", GameNameForId(other)) << other;
}

// The value is a day count with the time of day as its fraction: 0.5 adds twelve hours. In the
// zone one hour east, the same day shows one hour later than in UTC. Leading spaces and text after
// the number are ignored.
TEST(ProfileLastPlayed, InUtcAndInAFixedZoneOneHourEast)
{
    const struct
    {
        const char* zone;
        const char* day;
        const char* shown;
    } cases[] = {
        {"UTC", "36526", "01.01.2000 02:00:00"},
        {"UTC", "36526.5", "01.01.2000 14:00:00"},
        {"UTC", "0", "30.12.1899 02:00:00"},
        // What follows the number the text begins with does not count.
        {"UTC", "12abc", "11.01.1900 02:00:00"},
        {"UTC", " 36526.5;", "01.01.2000 14:00:00"},
        {"<+01>-1", "36526", "01.01.2000 03:00:00"},
        {"<+01>-1", "36526.5", "01.01.2000 15:00:00"},
    };
    for (const auto& c : cases)
    {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(c.shown, FormatLastPlayed(c.day)) << c.zone << " " << c.day;
    }
}

TEST(ProfileLastPlayed, TextThatIsNoUsableDayShowsNothing)
{
    ScopedTimeZone zone("UTC");
    // Empty text, a bare sign, NaN, infinities and days far out of range all give an empty string.
    for (const char* day : {"", "abc", "-", "nan", "inf", "1e300", "-1e300"})
        EXPECT_EQ("", FormatLastPlayed(day)) << day;
}
