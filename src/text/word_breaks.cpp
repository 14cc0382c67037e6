#include "text/word_breaks.h"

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
    size_t index = 0;
    size_t begin = 0;
    auto close = [&] {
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
    close();
    return found;
}
} // namespace

BrokenChatLine BreakLongWords(const std::vector<ChatRun>& runs)
{
    BrokenChatLine line;
    const std::vector<std::pair<size_t, size_t>> stretches = LongStretches(runs);
    if (stretches.empty())
    {
        for (const ChatRun& run : runs)
            line.text += run.text;
        return line;
    }

    size_t total = 0;
    size_t added = 0;
    for (const ChatRun& run : runs)
        total += run.text.length();
    for (const auto& [begin, end] : stretches)
        added += (end - begin - 1) / kCharactersBetweenBreaks;
    line.text.reserve(total + added);
    line.breaks.reserve(added);
    line.runLengths.reserve(runs.size());

    size_t index = 0;
    auto stretch = stretches.begin();
    for (const ChatRun& run : runs)
    {
        const size_t lengthBefore = line.text.length();
        for (const wxUniChar c : run.text)
        {
            while (stretch != stretches.end() && index >= stretch->second)
                ++stretch;
            if (stretch != stretches.end() && index > stretch->first &&
                (index - stretch->first) % kCharactersBetweenBreaks == 0)
            {
                line.breaks.push_back(static_cast<long>(line.text.length()));
                line.text += kViewBreak;
            }
            line.text += c;
            ++index;
        }
        line.runLengths.push_back(static_cast<long>(line.text.length() - lengthBefore));
    }
    return line;
}

wxString WithoutViewBreaks(const wxString& shown, const std::vector<long>& breaks)
{
    if (breaks.empty())
        return shown;
    wxString out;
    out.reserve(shown.length());
    size_t from = 0;
    for (const long at : breaks)
    {
        // Positions past the text (a view emptied some other way than Delete Chat) are
        // no breaks of this text.
        if (at < static_cast<long>(from) || static_cast<size_t>(at) >= shown.length())
            break;
        out.append(shown, from, static_cast<size_t>(at) - from);
        from = static_cast<size_t>(at) + 1;
    }
    out.append(shown, from, wxString::npos);
    return out;
}
