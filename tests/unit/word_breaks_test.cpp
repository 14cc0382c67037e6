/*
 * Tests for BreakLongWords and WithoutViewBreaks. The first test builds lines from runs and checks
 * that BreakLongWords adds view breaks only where a word passes the bound, or past the bound in a
 * long line of words. It then checks that WithoutViewBreaks gives back the joined run text, both
 * for the whole view and for each run's span found through RunLength. The second test checks that
 * WithoutViewBreaks, given a slice of the view and its offset, drops only the breaks that fall
 * inside that slice.
 */
#include <gtest/gtest.h>

#include "text/word_breaks.h"

namespace
{
// The run has no colour unless coloured is set, in which case it gets a default ColourValue. This
// lets "spans runs" carry one word across runs with and without colour.
ChatRun Piece(const wxString& text, bool coloured = false)
{
    ChatRun run{text, std::nullopt};
    if (coloured)
        run.colour = ColourValue{};
    return run;
}

wxString Repeat(wchar_t c, size_t n)
{
    return wxString(c, n);
}
} // namespace

TEST(WordBreaks, OnlyWordsLongerThanTheBoundGetBreaksAndTheRunsStillLineUp)
{
    const wxString a500 = Repeat('a', 500);
    const wxString b300 = Repeat('b', 300);
    wxString words4500, words5000, tabbed;
    // Each "abcd " is five characters, so 900 rounds give exactly 4500.
    while (words4500.length() < 4500)
        words4500 += "abcd ";
    // The 500 trailing blanks bring words5000 to exactly 5000 characters.
    words5000 = words4500 + Repeat(' ', 500);
    // 1800 rounds of "abcd\t" give 9000 characters, with no blanks at all.
    for (int i = 0; i < 1800; ++i)
        tabbed += "abcd\t";
    const struct
    {
        const char* name;
        std::vector<ChatRun> runs;
        std::vector<long> breaks; // the first breaks expected, in the view
        // This is the total number of breaks expected, while breaks above lists only the first
        // few.
        size_t count;
        std::vector<long> lineFeeds = {}; // the breaks that cut the line into paragraphs
    } cases[] = {
        {"500 stays whole", {Piece(a500 + "\n")}, {}, 0},
        {"501 breaks", {Piece(a500 + "a\n")}, {8, 17, 26}, 62},
        {"tabs and line feeds end a word", {Piece(a500 + "\t" + a500 + "\n" + a500 + "\n")}, {}, 0},
        {"spans runs",
         {Piece("x " + b300), Piece(b300, true), Piece(" y\n", true)},
         {10, 19},
         74},
        {"two words", {Piece(a500 + "a " + b300 + b300 + "\n")}, {8, 17}, 62 + 74},
        {"a break that came with the line is no inserted one",
         {Piece("ab" + Repeat(kViewBreak, 1) + a500 + "\n")},
         {8, 17},
         62},
        {"a long line of words is cut after the first blank past the bound",
         {Piece(words4500), Piece(words4500, true), Piece("\n", true)},
         {5000},
         1,
         {5000}},
        {"a tab is a place for the cut like a blank", {Piece(tabbed)}, {5000}, 1, {5000}},
        {"a long word is cut in place of a break",
         {Piece(Repeat('a', 6000) + "\n")},
         {8, 17},
         749,
         {9 * 555 + 8}},
        {"a line feed that came with the line starts a paragraph, and none goes before it",
         {Piece(words4500 + "\n" + words5000 + "\n")},
         {},
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString joined;
        for (const ChatRun& run : c.runs)
            joined += run.text;
        const BrokenChatLine line = BreakLongWords(c.runs);

        // This is an ASSERT so that std::equal below, which walks only c.breaks, cannot run past
        // the end of line.breaks.
        ASSERT_EQ(c.count, line.breaks.size());
        EXPECT_TRUE(std::equal(c.breaks.begin(), c.breaks.end(), line.breaks.begin()));
        // runLengths must be empty exactly when no break was added.
        EXPECT_EQ(c.count == 0, line.runLengths.empty());
        EXPECT_TRUE(WithoutViewBreaks(line.text, line.breaks) == joined);
        std::vector<long> lineFeeds;
        // An inserted break whose character in the view is '\n' is a line feed that the view
        // added.
        for (const long b : line.breaks)
            if (line.text[b] == '\n')
                lineFeeds.push_back(b);
        EXPECT_EQ(c.lineFeeds, lineFeeds);

        // Each run's stretch of the view, breaks taken out, is the run itself.
        long at = 0;
        // Runs are walked in order, each taking the next RunLength characters of the view. Breaks
        // in that span are moved to run-local offsets.
        for (size_t i = 0; i < c.runs.size(); ++i)
        {
            const long length = line.RunLength(c.runs, i);
            std::vector<long> inRun;
            for (const long b : line.breaks)
                if (b >= at && b < at + length)
                    inRun.push_back(b - at);
            EXPECT_TRUE(WithoutViewBreaks(line.text.Mid(at, length), inRun) == c.runs[i].text) << i;
            at += length;
        }
        // The run spans must cover the whole view with no gap.
        EXPECT_EQ(static_cast<long>(line.text.length()), at);
    }
}

TEST(WordBreaks, PartOfTheViewLosesExactlyTheBreaksInsideIt)
{
    // "ab|c?d|?ef": a break point and a line feed the view added (at 2 and 6), between a
    // U+200B and a line feed that came with the line (at 4 and 7).
    const wxString view = wxString(L"ab\u200Bc\u200Bd\n\ne") + L"f";
    // Break 100 lies past the end of the view, and none of the cases is changed by it.
    const std::vector<long> breaks = {2, 6, 100};
    const struct
    {
        long from;
        long to;
        wxString expected;
    } cases[] = {
        {0, 10, L"abc\u200Bd\nef"},
        {2, 3, L""},
        {1, 4, L"bc"},
        {3, 7, L"c\u200Bd"},
        {6, 7, L""},
        {6, 10, L"\nef"},
        {4, 4, L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        // Breaks are view positions, so c.from shifts them. For 6..10 the slice is "\n\nef", break
        // 6 falls at local 0 and is dropped, which leaves "\nef".
        EXPECT_TRUE(WithoutViewBreaks(view.Mid(c.from, c.to - c.from), breaks, c.from) ==
                    c.expected);
    }
}
