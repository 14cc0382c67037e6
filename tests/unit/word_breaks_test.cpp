#include <gtest/gtest.h>

#include "text/word_breaks.h"

namespace
{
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
    const struct
    {
        const char* name;
        std::vector<ChatRun> runs;
        std::vector<long> breaks; // the first breaks expected, in the view
        size_t count;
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
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString joined;
        for (const ChatRun& run : c.runs)
            joined += run.text;
        const BrokenChatLine line = BreakLongWords(c.runs);

        ASSERT_EQ(c.count, line.breaks.size());
        EXPECT_TRUE(std::equal(c.breaks.begin(), c.breaks.end(), line.breaks.begin()));
        EXPECT_EQ(c.count == 0, line.runLengths.empty());
        EXPECT_TRUE(WithoutViewBreaks(line.text, line.breaks) == joined);

        // Each run's stretch of the view, breaks taken out, is the run itself.
        long at = 0;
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
        EXPECT_EQ(static_cast<long>(line.text.length()), at);
    }
}
