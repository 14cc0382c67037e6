// The users selected in a list box, top first.
#pragma once

#include <wx/arrstr.h>
#include <wx/listbox.h>

inline wxArrayString SelectedUsers(const wxListBox& list)
{
    wxArrayInt selections;
    list.GetSelections(selections);
    // The toolkit does not promise list order; commands go out top first.
    selections.Sort([](int* a, int* b) { return *a - *b; });
    wxArrayString names;
    for (int index : selections)
        names.Add(list.GetString(static_cast<unsigned>(index)));
    return names;
}
