/*
 * Table lookups that turn a split server line into a decision. CommandOf maps the first word to a
 * ServerCommand through kCommands, and ErrorReportFor maps an "/error" code through kErrors. The
 * remaining helpers read arguments with bounds checks or test the shape of a text. Nothing here
 * touches the window, so the dispatcher acts only on what these functions return.
 */
#include "session/dispatch_rules.h"

namespace
{
struct CommandRow
{
    const char* word;
    ServerCommand command;
};

// The first row whose word equals the command word wins.
const CommandRow kCommands[] = {
    {"/send", ServerCommand::Send},
    {"/msg", ServerCommand::Whisper},
    {"/msgc", ServerCommand::WhisperConfirmed},
    {"/beep", ServerCommand::Beep},
    {"/beepc", ServerCommand::BeepConfirmed},
    {"$user", ServerCommand::UserPresent},
    {"/$user", ServerCommand::UserEnters},
    {"/&user", ServerCommand::UserLeaves},
    {"$channel", ServerCommand::ChannelAdded},
    {"/$channel", ServerCommand::ChannelAdded},
    {"/&channel", ServerCommand::ChannelRemoved},
    {"/join", ServerCommand::Joined},
    {"$play", ServerCommand::GameEvent},
    {"/$play", ServerCommand::GameEvent},
    {"/&play", ServerCommand::GameEvent},
    {"/whois", ServerCommand::Whois},
    {"/error", ServerCommand::Error},
    {"/admin", ServerCommand::Admin},
    {"/syncstats", ServerCommand::SyncStats},
    {"/nop", ServerCommand::DoubleLogin},
    {"/info", ServerCommand::Info},
};

// withSubject says whether argument 2 fills the line's <%0>; the too-long message text has no
// place for one.
struct ErrorRow
{
    const char* code;
    ChatLine line;
    bool withSubject;
};

const ErrorRow kErrors[] = {
    {"notLoggedIn", ChatLine::ErrorUserNotLoggedIn, true},
    {"notExist", ChatLine::ErrorUserDoesntExist, true},
    {"invalidChannelName", ChatLine::ErrorInvalidChannelName, true},
    {"invalidGameName", ChatLine::ErrorInvalidGameName, true},
    {"notAvailable", ChatLine::ErrorGameNotAvailable, true},
    {"Message", ChatLine::ErrorMessageTooLong, false},
};
} // namespace

// Matching is exact, so "/msgc" never falls to the "/msg" row, and both "$channel" and "/$channel"
// give ChannelAdded.
ServerCommand CommandOf(const wxString& word)
{
    for (const CommandRow& row : kCommands)
        if (word == row.word)
            return row.command;
    return ServerCommand::Unknown;
}

wxString Argument(const wxArrayString& args, size_t index)
{
    return index < args.size() ? args[index] : wxString();
}

// Example: {"/admin", "hi", "all"} joined from 1 gives "hi all " with a trailing blank; a first
// index at or past the end gives the empty text.
wxString JoinArguments(const wxArrayString& args, size_t first)
{
    wxString joined;
    for (size_t i = first; i < args.size(); ++i)
        joined << args[i] << ' ';
    return joined;
}

wxString WithoutLineBreaks(wxString text)
{
    text.Replace("\n", wxString());
    text.Replace("\t", wxString());
    return text;
}

bool IsSlap(const wxString& text)
{
    return text.Contains("<0xFF0000FF>slaps <0xFF2153E8>") && text.Contains("<0xFF0000FF> with ");
}

bool WhisperWantsAttention(bool iconized, const wxString& destination)
{
    return iconized && !destination.StartsWith("#") && !destination.StartsWith("$");
}

// Example: {"/error", "notExist", "bob"} gives ErrorUserDoesntExist with "bob"; {"/error",
// "Message", "x"} gives ErrorMessageTooLong with no value; {"/error", "busy", "now"} gives
// ErrorOther with "busy now ", filled twice, and a line with no code gives ErrorOther with the
// empty text.
ErrorReport ErrorReportFor(const wxArrayString& args)
{
    const wxString code = Argument(args, 1);
    for (const ErrorRow& row : kErrors)
        if (code == row.code)
            return {row.line, row.withSubject ? Argument(args, 2) : wxString(), false};
    return {ChatLine::ErrorOther, JoinArguments(args, 1), true};
}

std::optional<wxString> AnnouncedNewOwnName(const wxArrayString& args, const wxString& ownName)
{
    const char* const fixedWords[] = {"is", "now", "known", "as"};
    // The line must be exactly "/admin", "User", the own name plus "'s", the four fixed words and
    // then the new name: eight arguments, with the new name at index 7.
    if (args.size() != 8 || args[1] != "User" || args[2] != ownName + "'s")
        return std::nullopt;
    for (size_t i = 0; i < 4; ++i)
        if (args[3 + i] != fixedWords[i])
            return std::nullopt;
    return args[7];
}
