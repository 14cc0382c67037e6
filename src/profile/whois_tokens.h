// What the profile window makes of a whois reply and what it sends back: the reading
// of the token list, the statistics blocks, the last-played date and the update
// command. No window in here, so all of it is tested without a display.
#pragma once

#include <cstddef>

#include <wx/arrstr.h>
#include <wx/string.h>

// Token list shape: 11 head tokens, then one block of 37 tokens per game.
constexpr size_t kProfileHeadTokens = 11;
constexpr size_t kStatsBlockTokens = 37;
constexpr int kStatsPeriods = 5;

// A token the list lacks reads as the empty text, so a short or odd reply can never
// lead to a read past its end.
wxString TokenAt(const wxArrayString& tokens, size_t index);


// Tabs always go; line feeds go too unless the text is the multi-line description.
wxString RemoveTabs(const wxString& text, bool keepLineFeeds);

// The reply as the window shows it: e-mail and place lose tabs and line feeds, the
// description loses tabs, and all three are unescaped. Every other token is kept.
wxArrayString DecodeProfileTokens(wxArrayString tokens);

// Token 4: "#channel" fills the on-channel template, "$game" the in-game template
// (each with the rest of the token); anything else gives the other text as it is.
wxString ProfileStatusText(const wxString& whereabouts, const wxString& onChannelTemplate,
                           const wxString& inGameTemplate, const wxString& otherText);

// The field texts of tokens 6 and 8, whose sentinels mean "none".
wxString IcqFieldText(const wxString& token);
wxString AgeFieldText(const wxString& token);

// Token 9: 0 male, 1 female, -1 for any other text.
int GenderFromToken(const wxString& token);

// Token indices of one game's last-played day and of one period's five shown values.
struct StatisticsIndices
{
    size_t lastPlayed;
    size_t victories;
    size_t defeats;
    size_t disconnects;
    size_t position;
    size_t rank;
};
StatisticsIndices StatisticsTokenIndices(size_t game, size_t period);

// How many blocks can be shown in full: a block counts only when every token the window
// reads from it (up to offset 35) is in the list, so an irregular length loses the
// incomplete tail instead of reading past the end or into a neighbouring block.
size_t StatisticsBlockCount(size_t tokenCount);

// The fixed game names: "Quorrin", "Calvornis", "Brennock", or "?" for any other id.
wxString GameNameForId(const wxString& id);

// A day number (0 is 30.12.1899 02:00:00 UTC) as local "DD.MM.YYYY hh:mm:ss", read
// from the number the text begins with; the empty text when it begins with none or the
// day lies outside the years 100 to 9999.
wxString FormatLastPlayed(const wxString& dayNumber);

// The ICQ argument: the number the text begins with, or -1 when it begins with none or
// the number does not fit a signed 32-bit integer.
wxString IcqArgument(const wxString& icqText);
// The age argument: two digits for a text that is wholly a number from 0 to 99, else -1.
wxString AgeArgument(const wxString& ageText);

// Cleans and escapes an edited free text; the window shows this form until it closes.
wxString PrepareUpdateText(const wxString& text, bool keepLineFeeds);

// "/update" and seven quoted arguments. E-mail, place and description must already be
// prepared; gender is -1, 0 or 1.
wxString BuildUpdateCommand(const wxString& name, const wxString& preparedEmail,
                            const wxString& icqText, const wxString& preparedPlace,
                            const wxString& ageText, int gender,
                            const wxString& preparedDescription);
