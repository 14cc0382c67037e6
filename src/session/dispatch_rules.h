// What a server line means, decided without a window: the command word's row, the
// slap and error tests, and the recognition of the announced rename of the own account.
#pragma once

#include <optional>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "session/chat_templates.h"

enum class ServerCommand
{
    Send,
    Whisper,
    WhisperConfirmed,
    Beep,
    BeepConfirmed,
    UserPresent,
    UserEnters,
    UserLeaves,
    ChannelAdded,
    ChannelRemoved,
    Joined,
    GameEvent,
    Whois,
    Error,
    Admin,
    SyncStats,
    DoubleLogin,
    Info,
    Unknown,
};

// Exact, case-sensitive comparison; a word no row names is Unknown.
ServerCommand CommandOf(const wxString& word);

// The server leaves out what it has nothing to say for: a missing argument is empty.
wxString Argument(const wxArrayString& args, size_t index);

// Each argument from the first one given followed by one blank.
wxString JoinArguments(const wxArrayString& args, size_t first);

// Line feeds and tabs would break the chat view's one-line-per-message layout.
wxString WithoutLineBreaks(wxString text);

// Both fixed parts of a slap line appear, anywhere and in either order.
bool IsSlap(const wxString& text);

// A whisper to the user alone (not to a channel "#..." or a game "$...") calls for
// attention while the window is iconized.
bool WhisperWantsAttention(bool iconized, const wxString& destination);

struct ErrorReport
{
    ChatLine line;
    wxString value;
    // The "other" line shows the server's own words: its template is filled with them
    // and the result filled again, as a template of its own.
    bool fillTwice;
};

// The error line for the arguments of "/error" (1: the code, 2: the subject).
ErrorReport ErrorReportFor(const wxArrayString& args);

// The new own name when "/admin" announces "User <own>'s is now known as <new>",
// word for word and with nothing after it.
std::optional<wxString> AnnouncedNewOwnName(const wxArrayString& args, const wxString& ownName);
