#include "platform/text_limit.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

namespace
{
// Runs before the buffer's own handler. Taking back characters after the fact would
// have to guess where they went, and several insertions can arrive before any cut.
void OnInsertText(GtkTextBuffer* buffer, GtkTextIter* location, gchar* text, gint length,
                  gpointer limit)
{
    const glong maxLength = static_cast<glong>(GPOINTER_TO_SIZE(limit));
    const glong present = gtk_text_buffer_get_char_count(buffer);
    if (present + g_utf8_strlen(text, length) <= maxLength)
        return;
    g_signal_stop_emission_by_name(buffer, "insert-text");
    if (present >= maxLength)
        return;
    // This insertion fits and passes the check again; the buffer's handler moves
    // `location` past it, as the caller of the refused insertion expects.
    const gchar* end = g_utf8_offset_to_pointer(text, maxLength - present);
    gtk_text_buffer_insert(buffer, location, text, static_cast<gint>(end - text));
}
} // namespace

void LimitTextLength(wxTextCtrl* field, size_t maxLength)
{
    // A multi-line field connects its events to the text view inside its scrolled window.
    GtkWidget* view = field->GetConnectWidget();
    if (!GTK_IS_TEXT_VIEW(view))
    {
        field->SetMaxLength(maxLength);
        return;
    }
    g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "insert-text",
                     G_CALLBACK(OnInsertText), GSIZE_TO_POINTER(maxLength));
}

#else

void LimitTextLength(wxTextCtrl* field, size_t maxLength)
{
    field->SetMaxLength(maxLength);
}

#endif
