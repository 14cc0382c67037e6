#include "profile/whois_tokens.h"

#include <cmath>
#include <cstdint>

#include <wx/datetime.h>
#include <wx/xlocale.h>

#include "text/chat_line.h"

namespace
{
// Token indices of the head of a whois reply.
constexpr size_t kEmailToken = 5;
constexpr size_t kPlaceToken = 7;
constexpr size_t kDescriptionToken = 10;

// Day 0 lies 2 hours and about 0.9 seconds after midnight of 30.12.1899 UTC.
constexpr double kDayZeroJulian = 2415018.58334369;
// The day numbers of 01.01.0100 and 01.01.10000; beyond them the date cannot be
// written with four year digits and the toolkit's conversion is not trustworthy.
constexpr double kFirstDay = -657434.0;
constexpr double kEndDay = 2958466.0;

bool IsBlank(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads a decimal integer as the C library would: leading blanks, an optional sign,
// digits. Reports whether any digit was read, whether the value fits 32 signed bits,
// and where reading stopped.
struct LeadingNumber
{
    bool hasDigits = false;
    bool fits = true;
    int64_t value = 0;
    size_t end = 0;
};

LeadingNumber ReadLeadingNumber(const wxString& text)
{
    LeadingNumber number;
    size_t i = 0;
    while (i < text.length() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    // Past this, the value no longer fits whatever digits follow; stop growing it.
    constexpr int64_t kCap = int64_t(INT32_MAX) + 2;
    int64_t magnitude = 0;
    while (i < text.length() && text[i] >= '0' && text[i] <= '9')
    {
        number.hasDigits = true;
        if (magnitude < kCap)
            magnitude = magnitude * 10 + (text[i].GetValue() - '0');
        ++i;
    }
    number.end = i;
    number.value = negative ? -magnitude : magnitude;
    number.fits = number.value >= INT32_MIN && number.value <= INT32_MAX;
    return number;
}
} // namespace

wxString TokenAt(const wxArrayString& tokens, size_t index)
{
    return index < tokens.size() ? tokens[index] : wxString();
}

wxString RemoveTabs(const wxString& text, bool keepLineFeeds)
{
    wxString cleaned = text;
    cleaned.Replace("\t", wxString());
    if (!keepLineFeeds)
        cleaned.Replace("\n", wxString());
    return cleaned;
}

wxArrayString DecodeProfileTokens(wxArrayString tokens)
{
    const struct
    {
        size_t index;
        bool keepLineFeeds;
    } fields[] = {{kEmailToken, false}, {kPlaceToken, false}, {kDescriptionToken, true}};
    for (const auto& field : fields)
    {
        if (field.index < tokens.size())
            tokens[field.index] = UnescapePercent(RemoveTabs(tokens[field.index], field.keepLineFeeds));
    }
    return tokens;
}

wxString ProfileStatusText(const wxString& whereabouts, const wxString& onChannelTemplate,
                           const wxString& inGameTemplate, const wxString& otherText)
{
    if (whereabouts.StartsWith("#"))
        return FillTemplate(onChannelTemplate, whereabouts.Mid(1), wxString(), wxString(), wxString());
    if (whereabouts.StartsWith("$"))
        return FillTemplate(inGameTemplate, whereabouts.Mid(1), wxString(), wxString(), wxString());
    return otherText;
}

wxString IcqFieldText(const wxString& token)
{
    return token == "4294967295" ? wxString() : token;
}

wxString AgeFieldText(const wxString& token)
{
    return token == "255" ? wxString() : token;
}

int GenderFromToken(const wxString& token)
{
    if (token == "0")
        return 0;
    if (token == "1")
        return 1;
    return -1;
}

StatisticsIndices StatisticsTokenIndices(size_t game, size_t period)
{
    const size_t n = kStatsBlockTokens * game + 7 * period + 13;
    return {kStatsBlockTokens * game + 12, n, n + 1, n + 2, n + 4, n + 5};
}

size_t StatisticsBlockCount(size_t tokenCount)
{
    // The last value shown from block g is the rank of the last period, token 37g + 46.
    const size_t firstBlockNeeds = StatisticsTokenIndices(0, kStatsPeriods - 1).rank + 1;
    if (tokenCount < firstBlockNeeds)
        return 0;
    return (tokenCount - firstBlockNeeds) / kStatsBlockTokens + 1;
}

wxString GameNameForId(const wxString& id)
{
    if (id == "0")
        return "Quorrin";
    if (id == "1")
        return "Calvornis";
    if (id == "2")
        return "Brennock";
    return "?";
}

wxString FormatLastPlayed(const wxString& dayNumber)
{
    // The server writes a point whatever the user's locale says. Like a plain string
    // to double reading, the number the text begins with counts, whatever follows it.
    const std::wstring text = dayNumber.ToStdWstring();
    wchar_t* end = nullptr;
    const double day = wxStrtod_l(text.c_str(), &end, wxCLocale);
    if (end == text.c_str() || !std::isfinite(day) || day < kFirstDay || day >= kEndDay)
        return wxString();
    const wxDateTime when(day + kDayZeroJulian);
    const wxDateTime::Tm tm = when.GetTm(wxDateTime::Local);
    return wxString::Format("%.2i.%.2i.%.4i %.2i:%.2i:%.2i", int(tm.mday), int(tm.mon) + 1,
                            tm.year, int(tm.hour), int(tm.min), int(tm.sec));
}

wxString IcqArgument(const wxString& icqText)
{
    const LeadingNumber number = ReadLeadingNumber(icqText);
    const int value = number.hasDigits && number.fits ? int(number.value) : -1;
    return wxString::Format("%i", value);
}

wxString AgeArgument(const wxString& ageText)
{
    const LeadingNumber number = ReadLeadingNumber(ageText);
    if (!number.hasDigits || number.end != ageText.length() || number.value < 0 || number.value > 99)
        return "-1";
    const int age = int(number.value);
    return wxString::Format("%i%i", age / 10, age % 10);
}

wxString PrepareUpdateText(const wxString& text, bool keepLineFeeds)
{
    return EscapePercent(RemoveTabs(text, keepLineFeeds));
}

wxString BuildUpdateCommand(const wxString& name, const wxString& preparedEmail,
                            const wxString& icqText, const wxString& preparedPlace,
                            const wxString& ageText, int gender,
                            const wxString& preparedDescription)
{
    const wxString arguments[] = {name,          preparedEmail,      IcqArgument(icqText),
                                  preparedPlace, AgeArgument(ageText), wxString::Format("%i", gender),
                                  preparedDescription};
    wxString command = "/update";
    for (const wxString& argument : arguments)
        command << " \"" << argument << '"';
    return command;
}
