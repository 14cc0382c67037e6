// The recent-names list and the name proposals made from it. These decisions need no
// window, so the input line's glue only reads and writes the control.
#pragma once

#include <functional>
#include <optional>

#include <wx/arrstr.h>
#include <wx/string.h>

using NamePredicate = std::function<bool(const wxString& name)>;
using NameCompleter = std::function<wxString(const wxString& partial, const wxString& suffix)>;

// The form in which the list keeps a name seen from the server: one leading "^"
// dropped. A name beginning with "#" is no user and is not kept (no value); the
// test comes before the caret is dropped, so "^#x" is kept as "#x".
std::optional<wxString> RecentNameForm(const wxString& name);

// Appends a name that is not in the list yet (exact comparison). A name already there
// moves to the newest end only when promote holds; otherwise the list stays as it is.
void PlaceRecentName(wxArrayString& names, const wxString& name, bool promote);

// The completion of a partly typed name, followed by the suffix. soleSelected is the
// selected user when exactly one is selected; it wins while nothing has been typed.
// Otherwise the newest recent name that is not ignored and begins with the partial in
// any letter case, as stored. With none, the partial closed by the suffix, or the
// partial alone when it already holds a double quote (the name was closed earlier).
wxString ProposeName(const wxString& partial, const wxString& suffix,
                     const std::optional<wxString>& soleSelected,
                     const wxArrayString& recentNames, const NamePredicate& isIgnored);

struct InputCompletion
{
    wxString text;
    long selectionStart; // the proposal runs from here to the end of the text
};

// The rewrite of an input line that begins with a command taking a user name; no
// value when it begins with none. The caret is taken to be at the end of the text.
std::optional<InputCompletion> CompleteInputLine(const wxString& text,
                                                 const NameCompleter& complete);
