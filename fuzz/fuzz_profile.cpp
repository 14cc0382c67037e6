// The whois reply's token list, of any length and content, through everything the
// profile window computes from it, read from the tokens the window reads.
#include <cstddef>
#include <cstdint>

#include "platform/codepage.h"
#include "profile/whois_tokens.h"
#include "session/server_line.h"
#include "text/chat_line.h"

namespace
{
void Check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// "DD.MM.YYYY hh:mm:ss"
bool IsDateText(const wxString& text)
{
    const wxString shape = "00.00.0000 00:00:00";
    if (text.length() != shape.length())
        return false;
    for (size_t i = 0; i < shape.length(); ++i)
        if (shape[i] == '0' ? !IsDigit(text[i]) : text[i] != shape[i])
            return false;
    return true;
}

// A status template filled with the rest of the whereabouts token; a rest holding
// placeholders of its own may be filled further, so only the lead is certain then.
void CheckStatus(const wxString& whereabouts)
{
    const wxString status = ProfileStatusText(whereabouts, "On channel <%0>", "In game <%0>", "Not logged");
    const wxString rest = whereabouts.Mid(1);
    const char* lead = whereabouts.StartsWith("#") ? "On channel " : whereabouts.StartsWith("$") ? "In game " : nullptr;
    if (lead == nullptr)
        Check(status == "Not logged");
    else if (rest.Find('<') == wxNOT_FOUND)
        Check(status == lead + rest);
    else
        Check(status.StartsWith(lead));
}

// A prepared free text fits inside its double quotes and reads back as the window
// showed it, less its tabs.
wxString CheckedUpdateText(const wxString& text, bool keepLineFeeds)
{
    const wxString prepared = PrepareUpdateText(text, keepLineFeeds);
    Check(prepared.Find('"') == wxNOT_FOUND && prepared.Find('\t') == wxNOT_FOUND);
    Check(UnescapePercent(prepared) == RemoveTabs(text, keepLineFeeds));
    return prepared;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const wxArrayString raw = SplitServerLine(FromLobbyBytes(reinterpret_cast<const char*>(data), size));
    const wxArrayString tokens = DecodeProfileTokens(raw);
    CheckStatus(TokenAt(tokens, 4));
    // A field shows its token or, for the token's "none" value, nothing.
    const wxString icq = IcqFieldText(TokenAt(tokens, 6));
    Check(icq.empty() || icq == TokenAt(tokens, 6));
    const wxString age = AgeFieldText(TokenAt(tokens, 8));
    Check(age.empty() || age == TokenAt(tokens, 8));
    const int gender = GenderFromToken(TokenAt(tokens, 9));
    Check(gender >= -1 && gender <= 1);

    const size_t blocks = StatisticsBlockCount(tokens.size());
    for (size_t game = 0; game < blocks; ++game)
    {
        for (size_t period = 0; period < 5; ++period)
        {
            const StatisticsIndices at = StatisticsTokenIndices(game, period);
            // A counted block must hold every token it shows.
            Check(at.rank < tokens.size() && at.lastPlayed < tokens.size());
        }
        const wxString day = FormatLastPlayed(TokenAt(tokens, StatisticsTokenIndices(game, 0).lastPlayed));
        Check(day.empty() || IsDateText(day));
    }

    const wxString icqArgument = IcqArgument(icq);
    long icqNumber = 0;
    Check(icqArgument.ToLong(&icqNumber) && wxString::Format("%ld", icqNumber) == icqArgument);
    const wxString ageArgument = AgeArgument(age);
    Check(ageArgument == "-1" || (ageArgument.length() == 2 && IsDigit(ageArgument[0]) && IsDigit(ageArgument[1])));
    const wxString command =
        BuildUpdateCommand(TokenAt(tokens, 1), CheckedUpdateText(TokenAt(tokens, 5), false), icq,
                           CheckedUpdateText(TokenAt(tokens, 7), false), age, gender,
                           CheckedUpdateText(TokenAt(tokens, 10), true));
    Check(command.StartsWith("/update \"") && command.EndsWith("\""));
    return 0;
}
