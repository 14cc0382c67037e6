// Invisible break points inside words far wider than any view. GTK's word wrap finds
// no break in such a word and falls back to trying every character, which costs time
// that grows with the square of the word's length; a ZERO WIDTH SPACE every few
// characters gives it cheap break points that show nothing. The breaks live in the
// view only: the log and both saves hold the line as received.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

#include "text/chat_line.h"

// A blank-free stretch (no blank, tab or line feed) longer than this gets breaks.
// Shorter words, among them any link a player pastes, wrap exactly as the toolkit wraps them.
constexpr size_t kLongestUnbrokenWord = 500;
// Characters between two breaks. A row then ends fewer than this many characters short
// of the right edge; more would leave wider gaps there, fewer lengthen the view's text.
constexpr size_t kCharactersBetweenBreaks = 8;
constexpr wchar_t kViewBreak = 0x200B;

struct BrokenChatLine
{
    wxString text; // what the view shows: the runs' text, with the breaks
    // Each run's length in the view; empty when the line got no breaks, as then each
    // run's own length is its length in the view.
    std::vector<long> runLengths;
    // Offsets within `text` of the inserted breaks, ascending; a U+200B that came with
    // the line is not among them.
    std::vector<long> breaks;

    long RunLength(const std::vector<ChatRun>& runs, size_t i) const
    {
        return runLengths.empty() ? static_cast<long>(runs[i].text.length()) : runLengths[i];
    }
};

// A break after every kCharactersBetweenBreaks characters of each blank-free stretch
// longer than kLongestUnbrokenWord, counted across run boundaries.
BrokenChatLine BreakLongWords(const std::vector<ChatRun>& runs);

// The view's text with the breaks at the given ascending positions taken out again.
wxString WithoutViewBreaks(const wxString& shown, const std::vector<long>& breaks);
