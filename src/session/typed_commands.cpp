/*
 * Turns a typed line into the command text sent to the server. CleanTypedLine strips line feeds
 * and tabs first, and ClassifyTypedLine then matches the local prefixes, using NameAfterPrefix to
 * pull out the name. The builders wrap names and text in double quotes, pass free text through
 * EscapePercent and take colours from ColourValueToCode.
 */
#include "session/typed_commands.h"

#include "text/chat_line.h"

namespace
{
struct LocalCommand
{
    const char* prefix;
    TypedKind kind;
};

// Matched in order with an exact StartsWith; no prefix begins another, so their order does not
// change the result.
const LocalCommand kLocalCommands[] = {
    {"/slap ", TypedKind::Slap},
    {"/ignore ", TypedKind::Ignore},
    {"/unignore ", TypedKind::Unignore},
};

wxString Quoted(const wxString& text)
{
    return "\"" + text + "\"";
}
} // namespace

wxString CleanTypedLine(const wxString& text)
{
    wxString cleaned = text;
    // Both characters are removed, not replaced by blanks, so "a", tab, "b" becomes "ab".
    cleaned.Replace("\n", wxString());
    cleaned.Replace("\t", wxString());
    return cleaned;
}

TypedLine ClassifyTypedLine(const wxString& cleaned)
{
    if (!cleaned.StartsWith("/"))
        return {TypedKind::Plain, wxString()};
    for (const LocalCommand& command : kLocalCommands)
    {
        const wxString prefix = command.prefix;
        if (cleaned.StartsWith(prefix))
            return {command.kind, NameAfterPrefix(cleaned, prefix.length())};
    }
    return {TypedKind::Raw, wxString()};
}

wxString NameAfterPrefix(const wxString& text, size_t prefixLength)
{
    if (prefixLength >= text.length())
        return wxString();
    // Both quotes are needed; with only the opening one the name keeps it, so "/slap " followed by
    // a quote and bob gives the quote plus bob.
    const bool quoted = text[prefixLength] == '"' && text.Last() == '"';
    if (!quoted)
        return text.Mid(prefixLength);
    // A lone quote is both the opening and the closing one: nothing between them.
    if (prefixLength + 1 == text.length())
        return wxString();
    // Strips one quote at each end: "/slap " followed by "bo b" in quotes has prefix length 6 and
    // length 12, so the 4 characters from index 7, "bo b", are returned.
    return text.Mid(prefixLength + 1, text.length() - prefixLength - 2);
}

wxString ChannelMessageCommand(ColourValue chatColour, const wxString& text)
{
    return "/send " + Quoted(ColourValueToCode(chatColour) + EscapePercent(text));
}

wxString WhisperCommand(const wxString& user, const wxString& text)
{
    // The name and the text become two quoted arguments; only the text goes through EscapePercent.
    return "/msg " + Quoted(user) + " " + Quoted(EscapePercent(text));
}

wxString SlapCommand(const wxString& victim, const wxString& slapText)
{
    // The fixed words are what receivers look for to tell a slap from other chat.
    const wxString words = ColourValueToCode(kErrorColour);
    // The victim is shown in kSlapNameColour, and the words around it switch back to kErrorColour;
    // only slapText is escaped.
    return "/send " + Quoted(words + "slaps " + ColourValueToCode(kSlapNameColour) + victim + words +
                             " with " + EscapePercent(slapText));
}

wxString WhoisCommand(const wxString& user)
{
    return "/whois " + Quoted(user);
}
