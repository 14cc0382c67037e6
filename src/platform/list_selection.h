// The rows selected in a list box, read from the native list.
#pragma once

#include <vector>

class wxListBox;

// Top first. The toolkit's own GetSelections asks the native list row by row, which
// costs a channel of thousands of users a good part of a millisecond for every user who
// comes or goes; the native list walks its selection at a fraction of that.
std::vector<int> SelectedRows(const wxListBox& list);
