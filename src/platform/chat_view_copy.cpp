#include "platform/chat_view_copy.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include "platform/gtk_text_view.h"

// GtkTextBuffer serves its own selection as the primary selection and copies it to the
// clipboard, both straight from the buffer's text. Here the buffer's primary selection is
// taken away and served the way the buffer serves it (owned while there is a selection,
// the text asked for only when someone pastes), and a copy sets the clipboard to plain
// text; both with the text from the source.
namespace
{
constexpr char kSourceKey[] = "vexo-view-text-source";

ViewTextSource& SourceOf(GtkTextBuffer* buffer)
{
    return *static_cast<ViewTextSource*>(g_object_get_data(G_OBJECT(buffer), kSourceKey));
}

// Null when nothing is selected. Only the selected text is read: the view is never
// trimmed, and a clipboard manager that follows the primary selection asks at every change.
gchar* SelectionText(GtkTextBuffer* buffer)
{
    GtkTextIter from, to;
    if (!gtk_text_buffer_get_selection_bounds(buffer, &from, &to))
        return nullptr;
    // As the control's own GetValue reads the buffer: hidden characters included.
    gchar* shown = gtk_text_buffer_get_text(buffer, &from, &to, TRUE);
    const wxString text =
        SourceOf(buffer)(wxString::FromUTF8(shown), gtk_text_iter_get_offset(&from));
    g_free(shown);
    return g_strdup(text.utf8_str());
}

void ServePrimary(GtkClipboard*, GtkSelectionData* data, guint, gpointer owner)
{
    gchar* text = SelectionText(GTK_TEXT_BUFFER(owner));
    if (text != nullptr)
        gtk_selection_data_set_text(data, text, -1);
    g_free(text);
}

// Someone else took the primary selection: the selection goes, as GTK's own does then.
void PrimaryTaken(GtkClipboard*, gpointer owner)
{
    GtkTextBuffer* buffer = GTK_TEXT_BUFFER(owner);
    GtkTextIter insert;
    gtk_text_buffer_get_iter_at_mark(buffer, &insert, gtk_text_buffer_get_insert(buffer));
    gtk_text_buffer_move_mark(buffer, gtk_text_buffer_get_selection_bound(buffer), &insert);
}

void UpdatePrimary(GtkTextBuffer* buffer)
{
    // The default display's: the chat view has no other.
    GtkClipboard* primary = gtk_clipboard_get(GDK_SELECTION_PRIMARY);
    if (gtk_text_buffer_get_has_selection(buffer))
    {
        // Set anew while already owned too, which renews the ownership's time stamp.
        GtkTargetList* list = gtk_target_list_new(nullptr, 0);
        gtk_target_list_add_text_targets(list, 0);
        gint count = 0;
        GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
        gtk_clipboard_set_with_owner(primary, targets, static_cast<guint>(count), ServePrimary,
                                     PrimaryTaken, G_OBJECT(buffer));
        gtk_target_table_free(targets, count);
        gtk_target_list_unref(list);
    }
    else if (gtk_clipboard_get_owner(primary) == G_OBJECT(buffer))
    {
        gtk_clipboard_clear(primary);
    }
}

void MarkSet(GtkTextBuffer* buffer, GtkTextIter*, GtkTextMark* mark, gpointer)
{
    if (mark == gtk_text_buffer_get_insert(buffer) ||
        mark == gtk_text_buffer_get_selection_bound(buffer))
        UpdatePrimary(buffer);
}

void RangeDeleted(GtkTextBuffer* buffer, GtkTextIter*, GtkTextIter*, gpointer)
{
    UpdatePrimary(buffer);
}

// The text view hands its buffer the primary selection whenever it is realized.
void TakePrimaryFromBuffer(GtkWidget* view, gpointer)
{
    gtk_text_buffer_remove_selection_clipboard(
        gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)),
        gtk_widget_get_clipboard(view, GDK_SELECTION_PRIMARY));
}

// Given back for the view's unrealize to take away, which it insists on.
void LendPrimaryToBuffer(GtkWidget* view, gpointer)
{
    gtk_text_buffer_add_selection_clipboard(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)),
                                            gtk_widget_get_clipboard(view, GDK_SELECTION_PRIMARY));
}

// Plain text only: GTK's own copy also offers its rich-text form, which holds the
// view's text unchanged.
void SetClipboard(GtkTextView* view)
{
    gchar* text = SelectionText(gtk_text_view_get_buffer(view));
    if (text != nullptr)
        gtk_clipboard_set_text(gtk_widget_get_clipboard(GTK_WIDGET(view), GDK_SELECTION_CLIPBOARD),
                               text, -1);
    g_free(text);
}

// For the copy and the cut signal alike, whose name comes as the data: the view is
// read-only, so GTK's own cut would only copy as well.
void CopyInstead(GtkTextView* view, gpointer signal)
{
    SetClipboard(view);
    g_signal_stop_emission_by_name(view, static_cast<const char*>(signal));
}
} // namespace

void CopyViewTextFrom(wxTextCtrl& view, ViewTextSource source)
{
    GtkTextView* native = NativeTextView(view);
    if (native == nullptr)
        return;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(native);
    g_object_set_data_full(G_OBJECT(buffer), kSourceKey, new ViewTextSource(std::move(source)),
                           [](gpointer p) { delete static_cast<ViewTextSource*>(p); });
    g_signal_connect_after(buffer, "mark-set", G_CALLBACK(MarkSet), nullptr);
    g_signal_connect_after(buffer, "delete-range", G_CALLBACK(RangeDeleted), nullptr);
    g_signal_connect_after(native, "realize", G_CALLBACK(TakePrimaryFromBuffer), nullptr);
    g_signal_connect(native, "unrealize", G_CALLBACK(LendPrimaryToBuffer), nullptr);
    if (gtk_widget_get_realized(GTK_WIDGET(native)))
        TakePrimaryFromBuffer(GTK_WIDGET(native), nullptr);
    for (const char* signal : {"copy-clipboard", "cut-clipboard"})
        g_signal_connect(native, signal, G_CALLBACK(CopyInstead), const_cast<char*>(signal));
}
#else
void CopyViewTextFrom(wxTextCtrl&, ViewTextSource)
{
}
#endif
