// Splitting one server line into its arguments; argument 0 is the command word.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Only the blank separates, and a run of blanks counts as one; blanks at the end add
// nothing. A double quote that begins an argument opens a quoted argument, which runs
// to the next double quote (or, without one, to the end of the line) and may hold
// blanks; the quotes are not part of it, and the next argument begins right after the
// closing quote. A double quote anywhere else is an ordinary character. The result
// always holds at least one argument: the empty line gives one empty argument, and a
// line beginning with a blank gives an empty argument 0.
wxArrayString SplitServerLine(const wxString& line);
