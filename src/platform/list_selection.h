// The rows selected in a list box, read from the native list, and the clicks that select them.
#pragma once

#include <vector>

class wxListBox;

// Top first. The toolkit's own GetSelections asks the native list row by row, which
// costs a channel of thousands of users a good part of a millisecond for every user who
// comes or goes; the native list walks its selection at a fraction of that.
std::vector<int> SelectedRows(const wxListBox& list);

// GTK's list applies a control- or shift-click only while it has the keyboard focus; a
// click on it while the focus is elsewhere merely moves its cursor there. A list whose
// selection hands the focus on to another control gets it back as a button is pressed
// on it, before the list acts on the click.
void FocusListOnPress(wxListBox& list);
