// What a typed line means and the client commands built from it, without a window.
#pragma once

#include <wx/string.h>

#include "text/colour.h"

enum class TypedKind
{
    Plain,    // chat text, or a whisper when Whisper is ticked
    Raw,      // any other line beginning with "/", sent as typed
    Slap,     // "/slap " + victim
    Ignore,   // "/ignore " + name
    Unignore, // "/unignore " + name
};

struct TypedLine
{
    TypedKind kind;
    wxString name; // the victim or the user of a local command; empty otherwise
};

// A single-line control can still hold pasted line feeds and tabs; neither may reach
// the server, where a line feed would split the command.
wxString CleanTypedLine(const wxString& text);

// The prefixes are exact and case-sensitive, their blank included: "/slap" alone or
// "/Slap x" is a raw line.
TypedLine ClassifyTypedLine(const wxString& cleaned);

// The name after a prefix of the given length: the text between a double quote right
// after the prefix and a double quote ending the line, else everything after the
// prefix as it stands (blanks and a lone quote included).
wxString NameAfterPrefix(const wxString& text, size_t prefixLength);

// The commands below take free text as typed and escape it themselves; names go out
// unchanged.
wxString ChannelMessageCommand(ColourValue chatColour, const wxString& text);
wxString WhisperCommand(const wxString& user, const wxString& text);
wxString SlapCommand(const wxString& victim, const wxString& slapText);
wxString WhoisCommand(const wxString& user);
