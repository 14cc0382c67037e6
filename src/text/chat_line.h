// Chat lines without a window: filling a message template, the percent escaping of
// sent text, and the scan of a filled line into coloured runs and its HTML log entry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "text/colour.h"

// "<%T>" becomes the local time ("%H:%M:%S"), then "<%0>" to "<%3>" the arguments, in
// that order, each step replacing every occurrence; later steps see what earlier ones
// put in, so an argument holding "<%1>" gets a1, while a "<%T>" in one stays.
wxString FillTemplate(const wxString& templ, const wxString& a0, const wxString& a1,
                      const wxString& a2, const wxString& a3);

// Text sent inside double quotes: "%" becomes "%25", then the double quote "%22".
wxString EscapePercent(const wxString& text);
// The reverse as the chat view applies it: "%22" first, then "%25" (so "%2522" gives "%22").
wxString UnescapePercent(const wxString& text);

struct ChatRun
{
    // Exactly the text appended to the chat view; the last run ends with the line feed.
    wxString text;
    // Empty for the first run, which shows in the line's default style (default colour,
    // chat background, chat font); the others change the text colour alone.
    std::optional<ColourValue> colour;
};

struct ShownChatLine
{
    std::vector<ChatRun> runs; // never empty
    std::string htmlEntry;     // in UTF-8 (text/log_utf8.h); ends with the line feed
};

// Turns a filled line into what the chat view and the HTML log receive: "<*>" becomes
// the default colour's code, backslash-n pairs are removed, percent escapes reversed,
// then colour codes split the text into runs, "<<>" stands for "<" and any other tag
// is dropped up to its ">" (or the line's end).
ShownChatLine ScanChatLine(const wxString& filled, ColourValue defaultColour);
