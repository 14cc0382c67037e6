/*
 * Keeps the recent-names list and turns a partly typed command line into a name proposal.
 * CompleteInputLine recognises a command prefix, splits off the partial name and hands it, with
 * that row's suffix, to the caller's completer. ProposeName can serve as that completer, drawing
 * on the list that RecentNameForm and PlaceRecentName maintain. The newest name sits at the list's
 * end, which is why ProposeName scans it backwards.
 */
#include "session/recent_names.h"

namespace
{
// One command that takes a user name, and the text that closes the completed name.
struct CompletionPrefix
{
    const char* prefix;
    const char* suffix;
};

// The suffix closes the quoted name; "/msg" also opens the message that follows it.
const CompletionPrefix kCompletionPrefixes[] = {
    {"/msg ", "\" "},   {"/beep ", "\""},   {"/whois ", "\""},
    {"/slap ", "\""},   {"/ignore ", "\""}, {"/unignore ", "\""},
};

// partialLower must already be lower case, since only the entry's head is lowered; "Bob" matches
// "bo", and an entry shorter than the partial never matches.
bool BeginsWithIgnoringCase(const wxString& entry, const wxString& partialLower)
{
    return entry.length() >= partialLower.length() &&
           entry.Left(partialLower.length()).Lower() == partialLower;
}
} // namespace

std::optional<wxString> RecentNameForm(const wxString& name)
{
    if (name.StartsWith("#"))
        return std::nullopt;
    wxString rest;
    if (name.StartsWith("^", &rest))
        return rest;
    return name;
}

void PlaceRecentName(wxArrayString& names, const wxString& name, bool promote)
{
    // Index with true compares case-sensitively, so "Bob" and "bob" are kept as two entries.
    const int found = names.Index(name, true);
    if (found == wxNOT_FOUND)
    {
        names.Add(name);
        return;
    }
    if (!promote)
        return;
    // Removing and re-adding puts the name at the newest end: [a, b, c] with b promoted becomes
    // [a, c, b].
    names.RemoveAt(static_cast<size_t>(found));
    names.Add(name);
}

wxString ProposeName(const wxString& partial, const wxString& suffix,
                     const std::optional<wxString>& soleSelected,
                     const wxArrayString& recentNames, const NamePredicate& isIgnored)
{
    // An empty partial would match every entry, so the selected user is checked before the scan.
    if (partial.empty() && soleSelected)
        return *soleSelected + suffix;

    const wxString partialLower = partial.Lower();
    // Counts down from the newest end; i-- > 0 ends at once on an empty list without the unsigned
    // index wrapping.
    for (size_t i = recentNames.size(); i-- > 0;)
    {
        const wxString& entry = recentNames[i];
        if (BeginsWithIgnoringCase(entry, partialLower) && !isIgnored(entry))
            return entry + suffix;
    }
    if (partial.Find('"') == wxNOT_FOUND)
        return partial + suffix;
    return partial;
}

std::optional<InputCompletion> CompleteInputLine(const wxString& text,
                                                 const NameCompleter& complete)
{
    // The selection starts at the old end of the text, so only the proposed tail is selected; when
    // a quote is inserted, the start moves one further to stay past it.
    const long start = static_cast<long>(text.length());
    for (const CompletionPrefix& row : kCompletionPrefixes)
    {
        const wxString prefix = row.prefix;
        const size_t length = prefix.length();
        // Only the head of the text is lowered, so "/MSG " matches as well; the table's prefixes
        // are all lower case.
        if (text.Left(length).Lower() != prefix)
            continue;
        // The prefixes differ before their blanks, so no other row can match.
        if (text.length() > length && text[length] == '"')
            return InputCompletion{text.Left(length + 1) + complete(text.Mid(length + 1), row.suffix),
                                   start};
        // No quote typed yet, so one is inserted after the prefix: "/whois bo" becomes "/whois "
        // plus a quote plus the completion of "bo", with the selection start shifted by one for
        // the inserted quote.
        return InputCompletion{text.Left(length) + "\"" + complete(text.Mid(length), row.suffix),
                               start + 1};
    }
    return std::nullopt;
}
