// The first showing of a dialog takes its sizer's best size again.
//
// wxGTK measures a control in the font given to it, and a text field at the height it
// is drawn with, only once the window is shown. A size taken from the sizer before that
// comes from the default GUI font and too-short fields, and cuts off text and buttons
// as soon as the chat font is larger.
#pragma once

class wxTopLevelWindow;

// directions: wxBOTH, or wxVERTICAL for a window whose width is chosen on purpose.
void RefitWhenShown(wxTopLevelWindow* window, int directions);
