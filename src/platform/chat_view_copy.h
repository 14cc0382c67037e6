// What leaves the chat view when a user copies from it.
#pragma once

#include <functional>

#include <wx/string.h>

class wxTextCtrl;

// The text to hand out for the view's positions [from, to).
using ViewTextSource = std::function<wxString(long from, long to)>;

// Every copy of the view's selection takes its text from `source` instead of the view:
// the clipboard (Ctrl+C, the view's context menu, wxTextCtrl::Copy; a cut of this
// read-only view copies too) and the primary selection that a middle click pastes.
void CopyViewTextFrom(wxTextCtrl& view, ViewTextSource source);
