// Characters the chat view holds and the line did not bring: invisible break points
// inside words far wider than any view, and line feeds that cut a very long line into
// paragraphs the view can still wrap. They live in the view only: the log, both saves and
// every copy out of the view hold the line as received.
//
// GTK's word wrap finds no break in a word without blanks and falls back to trying
// every character, which costs time that grows with the square of the word's length; a
// ZERO WIDTH SPACE every few characters gives it cheap break points that show nothing.
//
// Pango measures a paragraph's unwrapped width in a 32-bit count of 1/1024 pixels: past
// 2,097,152 pixels (about 300,000 characters at 9 points, half that at 18) the count
// overflows and the paragraph is laid out as one row, cut off at the right edge. A line
// feed at the first break opportunity past kLongestViewParagraph characters keeps every
// paragraph far below that, whatever the chat font.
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
// A paragraph of the view is cut at its first break opportunity past this many
// characters. Pango's limit then needs glyphs nearly 400 pixels wide on average, and a row
// that ends early at a cut shows once in several dozen rows.
constexpr size_t kLongestViewParagraph = 5000;

struct BrokenChatLine
{
    wxString text; // what the view shows: the runs' text, with the breaks
    // Each run's length in the view; empty when the line got no breaks, as then each
    // run's own length is its length in the view.
    std::vector<long> runLengths;
    // Offsets within `text` of the characters the view added (kViewBreak or a line
    // feed), ascending; a U+200B or line feed that came with the line is not among them.
    std::vector<long> breaks;

    long RunLength(const std::vector<ChatRun>& runs, size_t i) const
    {
        return runLengths.empty() ? static_cast<long>(runs[i].text.length()) : runLengths[i];
    }
};

// A break after every kCharactersBetweenBreaks characters of each blank-free stretch
// longer than kLongestUnbrokenWord, counted across run boundaries; and once a paragraph
// of the view has kLongestViewParagraph characters, a line feed in place of its next
// break, or after its next blank or tab, whichever comes first.
BrokenChatLine BreakLongWords(const std::vector<ChatRun>& runs);

// Part of the view's text, starting at view position `shownFrom`, with the view's own
// characters taken out again; `breaks` holds their ascending view positions.
wxString WithoutViewBreaks(const wxString& shown, const std::vector<long>& breaks,
                           long shownFrom = 0);
