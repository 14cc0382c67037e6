// The quoting of names and values in "vexo.ini", exactly as the toolkit's file
// configuration writes and reads it, so files pass between both unchanged.
#pragma once

#include <wx/string.h>

// A group or entry name as written: characters other than letters, digits and
// "@_/-!.*%()" get a backslash in front.
wxString EscapeSettingsName(const wxString& name);
// Drops every backslash and keeps the character after it.
wxString UnescapeSettingsName(const wxString& text);

// A value as written: \n \r \t \\ escaped; quoted when it starts with a blank or a
// double quote (and then its double quotes escaped).
wxString EscapeSettingsValue(const wxString& value);
// The inverse; an unknown escape is dropped, a trailing backslash ignored.
wxString UnescapeSettingsValue(const wxString& text);
