// The GTK text view behind a multi-line text control, for the platform layers that
// work on it directly. GTK builds only.
#pragma once

#include <gtk/gtk.h>
#include <wx/textctrl.h>

// Null when the control is not backed by a GTK text view.
inline GtkTextView* NativeTextView(wxTextCtrl& view)
{
    GtkWidget* widget = static_cast<GtkWidget*>(view.GetHandle());
    // A multi-line control is a scrolled window around the text view.
    if (GTK_IS_SCROLLED_WINDOW(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    return GTK_IS_TEXT_VIEW(widget) ? GTK_TEXT_VIEW(widget) : nullptr;
}
