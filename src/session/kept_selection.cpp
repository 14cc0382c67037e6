// Selections are noted by position and the positions moved past the entry that came or
// went: the lists hold duplicates, so a name would not say which entry was selected.
#include "session/kept_selection.h"

#include <algorithm>
#include <vector>

#include <wx/choice.h>
#include <wx/listbox.h>

#include "platform/list_selection.h"

namespace
{
std::vector<int> Selected(const wxListBox& list)
{
    return SelectedRows(list);
}

std::vector<int> Selected(const wxChoice& choice)
{
    const int selection = choice.GetSelection();
    return selection == wxNOT_FOUND ? std::vector<int>() : std::vector<int>{selection};
}

// Selecting from the program sends no event, so the user's own selection handler does
// not run for what the program puts back.
void Select(wxListBox& list, const std::vector<int>& wanted)
{
    const std::vector<int> now = Selected(list);
    if (now == wanted)
        return;
    for (int index : now)
        if (!std::binary_search(wanted.begin(), wanted.end(), index))
            list.Deselect(index);
    for (int index : wanted)
        if (!std::binary_search(now.begin(), now.end(), index))
            list.SetSelection(index, true);
}

void Select(wxChoice& choice, const std::vector<int>& wanted)
{
    const int selection = wanted.empty() ? wxNOT_FOUND : wanted.front();
    if (choice.GetSelection() != selection)
        choice.SetSelection(selection);
}

template <class List>
void AppendKeeping(List& list, const wxString& item)
{
    std::vector<int> selected = Selected(list);
    // A sorted list files the entry in place and tells where.
    const int at = list.Append(item);
    for (int& index : selected)
        if (index >= at)
            ++index;
    Select(list, selected);
}

template <class List>
void DeleteKeeping(List& list, unsigned index)
{
    const int gone = static_cast<int>(index);
    std::vector<int> kept;
    for (int selected : Selected(list))
        if (selected != gone)
            kept.push_back(selected > gone ? selected - 1 : selected);
    list.Delete(index);
    Select(list, kept);
}
} // namespace

void AppendKeepingSelection(wxListBox& list, const wxString& item) { AppendKeeping(list, item); }
void DeleteKeepingSelection(wxListBox& list, unsigned index) { DeleteKeeping(list, index); }
void AppendKeepingSelection(wxChoice& choice, const wxString& item) { AppendKeeping(choice, item); }
void DeleteKeepingSelection(wxChoice& choice, unsigned index) { DeleteKeeping(choice, index); }
