/*
 * Reads the selected rows of a list box and makes a press on it take the focus. Under GTK both
 * work on the list's native tree view: rows come from the tree selection's list of paths, and a
 * press handler grabs the focus without consuming the event. Elsewhere the toolkit's GetSelections
 * is sorted, and a press needs nothing.
 */
#include "platform/list_selection.h"

#include <algorithm>

#include <wx/listbox.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

std::vector<int> SelectedRows(const wxListBox& list)
{
    GtkTreeSelection* selection = gtk_tree_view_get_selection(list.m_treeview);
    std::vector<int> rows;
    GList* paths = gtk_tree_selection_get_selected_rows(selection, nullptr);
    for (GList* path = paths; path != nullptr; path = path->next)
        rows.push_back(gtk_tree_path_get_indices(static_cast<GtkTreePath*>(path->data))[0]);
    // Frees each path and then the list that held them.
    g_list_free_full(paths, reinterpret_cast<GDestroyNotify>(gtk_tree_path_free));
    return rows;
}

namespace
{
gboolean OnButtonPress(GtkWidget* view, GdkEventButton* event, gpointer)
{
    if (event->type == GDK_BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY &&
        !gtk_widget_has_focus(view))
        gtk_widget_grab_focus(view);
    return FALSE;
}
} // namespace

void FocusListOnPress(wxListBox& list)
{
    // Handlers connected here run before the list's own, which takes the press.
    g_signal_connect(list.m_treeview, "button-press-event", G_CALLBACK(OnButtonPress), nullptr);
}
#else
std::vector<int> SelectedRows(const wxListBox& list)
{
    wxArrayInt selections;
    list.GetSelections(selections);
    std::vector<int> rows(selections.begin(), selections.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FocusListOnPress(wxListBox&)
{
}
#endif
