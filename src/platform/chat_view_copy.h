// What leaves the chat view when a user copies from it.
#pragma once

#include <functional>

#include <wx/string.h>

class wxTextCtrl;

// The text to hand out for `shown`, the view's text from position `from` on.
using ViewTextSource = std::function<wxString(const wxString& shown, long from)>;

// Every copy of the view's selection hands out what `source` makes of the selected text:
// the clipboard (Ctrl+C, the view's context menu, wxTextCtrl::Copy; a cut of this
// read-only view copies too) and the primary selection that a middle click pastes.
void CopyViewTextFrom(wxTextCtrl& view, ViewTextSource source);
