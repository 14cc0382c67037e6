// Appending a paragraph to a multi-line text control that may wrap between any two
// characters. The toolkit's own wrapping breaks at words and falls back to characters
// only for a word wider than the view, and on GTK finding that fallback costs time that
// grows with the square of the word's length: a word of 150,000 characters froze the
// window for half a minute.
#pragma once

class wxString;
class wxTextCtrl;

// Appends text at the end of the control, unstyled (the caller styles the range
// afterwards), wrapping between characters from before the toolkit first lays it out.
void AppendWrappingAnywhere(wxTextCtrl& view, const wxString& text);
