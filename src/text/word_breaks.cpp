/*
 * Makes the chat view's copy of a line, inserting invisible break points into very long blank-free
 * stretches and line feeds into very long paragraphs, and strips those inserted characters out
 * again. LongStretches finds the stretches in the joined text of all runs. BreakLongWords then
 * copies the runs while adding characters, recording each one's offset in `breaks` and each run's
 * new length. WithoutViewBreaks uses those offsets to remove the added characters from a part of
 * the view's text.
 */
#include "text/word_breaks.h"

#include <algorithm>

namespace
{
bool EndsStretch(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// [begin, end) of each stretch longer than kLongestUnbrokenWord, as character indices
// of the line with its runs joined.
std::vector<std::pair<size_t, size_t>> LongStretches(const std::vector<ChatRun>& runs)
{
    std::vector<std::pair<size_t, size_t>> found;
    // Counts characters across all runs joined, so a stretch may span run boundaries.
    size_t index = 0;
    size_t begin = 0;
    auto close = [&] {
        // Strictly longer: a stretch of exactly kLongestUnbrokenWord characters gets no breaks.
        if (index - begin > kLongestUnbrokenWord)
            found.emplace_back(begin, index);
    };
    for (const ChatRun& run : runs)
    {
        for (const wxUniChar c : run.text)
        {
            if (EndsStretch(c))
            {
                close();
                begin = index + 1;
            }
            ++index;
        }
    }
    // Closes the stretch that runs to the line's end.
    close();
    return found;
}
} // namespace

BrokenChatLine BreakLongWords(const std::vector<ChatRun>& runs)
{
    BrokenChatLine line;
    const std::vector<std::pair<size_t, size_t>> stretches = LongStretches(runs);
    size_t total = 0;
    for (const ChatRun& run : runs)
        total += run.text.length();
    // With nothing to add, breaks and runLengths stay empty.
    if (stretches.empty() && total <= kLongestViewParagraph)
    {
        for (const ChatRun& run : runs)
            line.text += run.text;
        return line;
    }

    // Reservation size: a stretch of length L gets (L-1)/kCharactersBetweenBreaks breaks, e.g. 501
    // characters give 62, at offsets 8 through 496.
    size_t added = total / kLongestViewParagraph;
    for (const auto& [begin, end] : stretches)
        added += (end - begin - 1) / kCharactersBetweenBreaks;
    line.text.reserve(total + added);
    line.breaks.reserve(added);
    line.runLengths.reserve(runs.size());

    size_t index = 0;
    size_t paragraph = 0; // characters of the view since its last line feed
    bool afterBlank = false;
    auto stretch = stretches.begin();
    auto insert = [&](wxUniChar c) {
        line.breaks.push_back(static_cast<long>(line.text.length()));
        line.text += c;
        paragraph = c == '\n' ? 0 : paragraph + 1;
    };
    for (const ChatRun& run : runs)
    {
        const size_t lengthBefore = line.text.length();
        for (const wxUniChar c : run.text)
        {
            while (stretch != stretches.end() && index >= stretch->second)
                ++stretch;
            // Once the paragraph is full, the next break becomes a line feed, as does a break
            // after a blank or tab.
            const bool cut = paragraph >= kLongestViewParagraph && c != '\n';
            if (stretch != stretches.end() && index > stretch->first &&
                (index - stretch->first) % kCharactersBetweenBreaks == 0)
                insert(cut ? wxUniChar('\n') : wxUniChar(kViewBreak));
            else if (afterBlank && cut)
                insert('\n');
            line.text += c;
            paragraph = c == '\n' ? 0 : paragraph + 1;
            afterBlank = c == ' ' || c == '\t';
            ++index;
        }
        // Breaks inserted before a run's first character count toward that run.
        line.runLengths.push_back(static_cast<long>(line.text.length() - lengthBefore));
    }
    if (line.breaks.empty())
        line.runLengths.clear();
    return line;
}

wxString WithoutViewBreaks(const wxString& shown, const std::vector<long>& breaks,
                           long shownFrom)
{
    // Skips breaks that lie before the shown part.
    auto at = std::lower_bound(breaks.begin(), breaks.end(), shownFrom);
    if (at == breaks.end())
        return shown;
    wxString out;
    out.reserve(shown.length());
    size_t from = 0;
    for (; at != breaks.end(); ++at)
    {
        const size_t offset = static_cast<size_t>(*at - shownFrom);
        // Positions past the text (a view emptied some other way than Delete Chat, or a
        // range that ends before them) are no breaks of this text.
        if (offset < from || offset >= shown.length())
            break;
        out.append(shown, from, offset - from);
        // Steps past the added character, leaving it out.
        from = offset + 1;
    }
    out.append(shown, from, wxString::npos);
    return out;
}
