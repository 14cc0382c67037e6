/*
 * Checks how a filled chat line is split into coloured text runs plus an escaped HTML entry, how
 * templates are filled with the local time and up to four arguments, and how percent escaping
 * round-trips. Each scan case goes through ExpectScan, which runs ScanChatLine with the case's
 * default colour and compares both outputs. Every expected run list starts with a run that has no
 * colour code, even when it is empty, and the last run always ends in the newline the scan
 * appends.
 */
#include <cstdio>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "text/chat_line.h"

namespace
{
// The expected spans show the low byte as red, so this value renders as #FF0000 and the next one
// as #00FF00.
constexpr ColourValue kRed = 0xFF0000FF;
constexpr ColourValue kGreen = 0xFF00FF00;
// An empty optional marks a run that no colour code has set yet, as opposed to one set explicitly
// to kDefaultColour.
const std::optional<ColourValue> kLineDefault;

// One expected run: its text and the colour it was given, if any.
struct Run
{
    const char* text;
    std::optional<ColourValue> colour;
};

// One scan case; defaultColour is what a "<*>" code stands for, and it is kDefaultColour unless a
// case names another.
struct ScanCase
{
    const char* filled;
    std::vector<Run> runs;
    const char* html;
    ColourValue defaultColour = kDefaultColour;
};

// Compares the HTML entry first, then the runs one by one; the ASSERT on the count stops the loop
// before it indexes past the shorter list.
void ExpectScan(const ScanCase& c)
{
    SCOPED_TRACE(c.filled);
    const ShownChatLine line = ScanChatLine(wxString::FromUTF8(c.filled), c.defaultColour);
    EXPECT_EQ(std::string(c.html), line.htmlEntry);
    ASSERT_EQ(c.runs.size(), line.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i)
    {
        EXPECT_EQ(wxString::FromUTF8(c.runs[i].text), line.runs[i].text) << "run " << i;
        EXPECT_EQ(c.runs[i].colour, line.runs[i].colour) << "run " << i;
    }
}
} // namespace

// Only "<<>" survives as a literal "<". Any other tag, a malformed colour code or an unclosed "<"
// is dropped up to its ">" or the line's end. Backslash-n pairs vanish, and a percent escape is
// undone once, so "%2522" leaves "%22".
TEST(ChatLineScan, EscapesAndDroppedTags)
{
    const ScanCase cases[] = {
        {"", {{"\n", kLineDefault}}, "\n"},
        {"a<<>b", {{"a<b\n", kLineDefault}}, "a&lt;b\n"},
        {"x<b>y", {{"xy\n", kLineDefault}}, "xy\n"},
        {"x<y", {{"x\n", kLineDefault}}, "x\n"},
        {"x > y", {{"x > y\n", kLineDefault}}, "x > y\n"},
        {"a & \"b\"", {{"a & \"b\"\n", kLineDefault}}, "a &amp; \"b\"\n"},
        // Tests near the end of the line must not read past it.
        {"a<", {{"a\n", kLineDefault}}, "a\n"},
        {"a<<", {{"a\n", kLineDefault}}, "a\n"},
        {"a<<>", {{"a<\n", kLineDefault}}, "a&lt;\n"},
        {"a<0x0000FF>b", {{"ab\n", kLineDefault}}, "ab\n"},
        {"a<0xGG0000FF>b", {{"ab\n", kLineDefault}}, "ab\n"},
        {"a<0xFF0000FF b>c", {{"ac\n", kLineDefault}}, "ac\n"},
        {"a<0x12345678", {{"a\n", kLineDefault}}, "a\n"},
        {"a<0x1234567>8>b", {{"a8>b\n", kLineDefault}}, "a8>b\n"},
        {"a\\nb\\n", {{"ab\n", kLineDefault}}, "ab\n"},
        {"%2522 %22q%22 50%25", {{"%22 \"q\" 50%\n", kLineDefault}}, "%22 \"q\" 50%\n"},
    };
    for (const ScanCase& c : cases)
        ExpectScan(c);
}

// A code is "<0x" with either case of x, then eight hex digits and ">". Each code starts a new
// run, and the HTML closes the previous span before opening the next.
TEST(ChatLineScan, ColourCodesSplitRunsAndSetSpans)
{
    const ScanCase cases[] = {
        {"<0xFF0000FF>red",
         {{"", kLineDefault}, {"red\n", kRed}},
         "<span style=\"color:#FF0000\">red</span>\n"},
        {"<0Xff0000ff>red", {{"", kLineDefault}, {"red\n", kRed}},
         "<span style=\"color:#FF0000\">red</span>\n"},
        {"a&b<0xFF0000FF>c&d",
         {{"a&b", kLineDefault}, {"c&d\n", kRed}},
         "a&amp;b<span style=\"color:#FF0000\">c&amp;d</span>\n"},
        // The default colour opens no span; once one is open, every code renews it.
        {"<0xFFBB9F8C>a<0xFF0000FF>b",
         {{"", kLineDefault}, {"a", kDefaultColour}, {"b\n", kRed}},
         "a<span style=\"color:#FF0000\">b</span>\n"},
        {"<0xFF0000FF>a<0xFFBB9F8C>b",
         {{"", kLineDefault}, {"a", kRed}, {"b\n", kDefaultColour}},
         "<span style=\"color:#FF0000\">a</span><span style=\"color:#8C9FBB\">b</span>\n"},
        {"<0xA050FFFF>x enters",
         {{"", kLineDefault}, {"x enters\n", 0xA050FFFF}},
         "<span style=\"color:#A0A032\">x enters</span>\n"},
        // A code at the line's end leaves an empty span.
        {"a<0xFF0000FF>",
         {{"a", kLineDefault}, {"\n", kRed}},
         "a<span style=\"color:#FF0000\"></span>\n"},
        {"<0xFF0000FF>a<0xFF00FF00>",
         {{"", kLineDefault}, {"a", kRed}, {"\n", kGreen}},
         "<span style=\"color:#FF0000\">a</span><span style=\"color:#00FF00\"></span>\n"},
        {"x<0xFFBB9F8C>", {{"x", kLineDefault}, {"\n", kDefaultColour}}, "x\n"},
        {"<0xFF0000FF>a<<>b<i>c",
         {{"", kLineDefault}, {"a<bc\n", kRed}},
         "<span style=\"color:#FF0000\">a&lt;bc</span>\n"},
    };
    for (const ScanCase& c : cases)
        ExpectScan(c);
}

// "<*>" takes the colour passed to the scan. Once a span is open, even kDefaultColour gets its own
// span, as in the second case.
TEST(ChatLineScan, StarStandsForTheLanguageDefaultColour)
{
    const ScanCase cases[] = {
        {"<*>b", {{"", kLineDefault}, {"b\n", kGreen}}, "b\n", kGreen},
        {"<0xFFBB9F8C>a<*>b",
         {{"", kLineDefault}, {"a", kDefaultColour}, {"b\n", kGreen}},
         "<span style=\"color:#8C9FBB\">a</span><span style=\"color:#00FF00\">b</span>\n",
         kGreen},
        // "<*>" becomes a code before backslash-n pairs go: one they leave behind is a tag.
        {"<\\n*>x", {{"x\n", kLineDefault}}, "x\n"},
    };
    for (const ScanCase& c : cases)
        ExpectScan(c);
}

// Markers are replaced in the order time, then <%0> to <%3>. An earlier argument's text can hold a
// later marker that still gets filled, but a marker already passed stays literal. Only <%0> to
// <%3> and <%T> are markers.
TEST(FillTemplate, ArgumentsInOrderEachReplacedEverywhere)
{
    const struct
    {
        const char* templ;
        const char* a0;
        const char* a1;
        const char* expected;
    } cases[] = {
        {"<%0>: <%1> <%2><%3>", "bob", "hi", "bob: hi "},
        {"<%0><%0>|<%1><%1>", "x", "y", "xx|yy"},
        // Later steps see what earlier ones put in; the inserted text is not searched
        // again in its own step, and the time went in before any argument.
        {"<%0>", "[<%1>]", "B", "[B]"},
        {"<%1>", "A", "[<%0>]", "[<%0>]"},
        {"<%0>", "<%0>", "", "<%0>"},
        {"<%0>", "<%T>", "", "<%T>"},
        {"no markers <%4> <%x>", "a", "b", "no markers <%4> <%x>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FillTemplate(c.templ, c.a0, c.a1, "", "")) << c.templ;
    // The third argument "<%T>" goes in after the time step has run, so it stays literal.
    EXPECT_EQ("3-<%T>", FillTemplate("<%3>-<%2>", "", "", "<%T>", "3"));
}

// The zone has no daylight saving, so the expected clock is UTC plus 19800 seconds at any date.
TEST(FillTemplate, TimeIsTheLocalTimeAsHoursMinutesSeconds)
{
    // Five and a half hours east of UTC all year, so that a time in UTC, or one whole
    // hours off, does not pass.
    const ScopedTimeZone zone("<+0530>-05:30");
    // Builds the expected HH:MM:SS by shifting UTC by 5 h 30 min and keeping the remainder of one
    // 86400-second day. Example: a UTC time of 23:00:00 gives 04:30:00.
    const auto wallClock = [](std::time_t utc) {
        const long second = (utc + 5 * 3600 + 30 * 60) % 86400;
        char text[32];
        std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", second / 3600, second / 60 % 60, second % 60);
        return std::string(text);
    };
    // The time is read before and after the fill, and either reading is accepted, because a second
    // may tick over while FillTemplate runs.
    const std::time_t before = std::time(nullptr);
    const wxString filled = FillTemplate("[<%T>] <%0> [<%T>]", "x", "", "", "");
    const std::time_t after = std::time(nullptr);
    const std::string time = filled.Mid(1, 8).ToStdString();
    EXPECT_TRUE(time == wallClock(before) || time == wallClock(after))
        << filled << " at " << wallClock(before);
    // Both <%T> markers must hold the same time, so one reading of the clock serves the whole
    // template.
    EXPECT_EQ("[" + time + "] x [" + time + "]", filled);
}

// "%" is escaped before the quote, so a literal "%22" becomes "%2522" and does not decode back
// into a quote.
TEST(PercentEscaping, EscapesPercentFirstAndRoundTrips)
{
    EXPECT_EQ("100%25 %22real%22", EscapePercent("100% \"real\""));
    EXPECT_EQ("%2522", EscapePercent("%22"));
    for (const char* text : {"", "plain", "%", "%22", "%25", "a\"b%c", "%2522\"\"%%"})
        EXPECT_EQ(text, UnescapePercent(EscapePercent(text))) << text;
}
