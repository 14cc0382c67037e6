// A most number of characters for a text field, multi-line ones included.
#pragma once

#include <cstddef>

class wxTextCtrl;

// Kept by the field's own text buffer: an insertion that would go beyond maxLength keeps
// only the characters that fit, whether typed, pasted, dropped or composed, and text that
// is already there is never changed. A text longer than maxLength set before the call
// stays whole; nothing can be inserted until the user shortens it.
void LimitTextLength(wxTextCtrl* field, size_t maxLength);
