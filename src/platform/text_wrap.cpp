#include "platform/text_wrap.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include "platform/gtk_text_view.h"

void AppendWrappingAnywhere(wxTextCtrl& view, const wxString& text)
{
    GtkTextView* native = NativeTextView(view);
    if (native == nullptr)
    {
        view.AppendText(text);
        return;
    }
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(native);
    static const char* const kTagName = "vexo-wrap-anywhere";
    GtkTextTag* tag = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(buffer), kTagName);
    if (tag == nullptr)
        tag = gtk_text_buffer_create_tag(buffer, kTagName, "wrap-mode", GTK_WRAP_CHAR, nullptr);
    // Inserted and tagged in one step: the control's own append may lay the new
    // paragraph out at once (to keep the end in view), still with word wrapping.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_buffer_insert_with_tags(buffer, &end, utf8.data(), static_cast<gint>(utf8.length()),
                                     tag, nullptr);
}
#else
void AppendWrappingAnywhere(wxTextCtrl& view, const wxString& text)
{
    view.AppendText(text);
}
#endif
