#include "platform/text_colour.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include "platform/gtk_text_view.h"

#include <cstdio>

namespace
{
// One tag per distinct colour, kept by the buffer's tag table as the toolkit keeps its
// own: the colours a chat uses are few.
GtkTextTag* ColourTag(GtkTextBuffer* buffer, const wxColour& colour)
{
    char name[32];
    std::snprintf(name, sizeof name, "vexo-colour %02x%02x%02x%02x", colour.Red(), colour.Green(),
                  colour.Blue(), colour.Alpha());
    GtkTextTag* tag = gtk_text_tag_table_lookup(gtk_text_buffer_get_tag_table(buffer), name);
    if (tag != nullptr)
        return tag;
    const GdkRGBA rgba = {colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0};
    return gtk_text_buffer_create_tag(buffer, name, "foreground-rgba", &rgba, nullptr);
}

// The tags that give the text at the iterator its colour.
GSList* ColourTagsAt(const GtkTextIter& at)
{
    GSList* colourTags = nullptr;
    GSList* tags = gtk_text_iter_get_tags(&at);
    for (GSList* t = tags; t != nullptr; t = t->next)
    {
        gboolean setsColour = FALSE;
        g_object_get(t->data, "foreground-set", &setsColour, nullptr);
        if (setsColour)
            colourTags = g_slist_prepend(colourTags, t->data);
    }
    g_slist_free(tags);
    return colourTags;
}
} // namespace

void ColourStretches(wxTextCtrl& view, const std::vector<ColouredStretch>& stretches)
{
    GtkTextView* native = NativeTextView(view);
    if (native == nullptr)
    {
        for (const ColouredStretch& s : stretches)
            view.SetStyle(s.from, s.to, wxTextAttr(s.colour, wxNullColour, wxNullFont));
        return;
    }
    if (stretches.empty())
        return;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(native);
    const gint lineFrom = static_cast<gint>(stretches.front().from);
    const gint lineTo = static_cast<gint>(stretches.back().to);
    GtkTextIter from, to;
    gtk_text_buffer_get_iter_at_offset(buffer, &from, lineFrom);
    // The paragraph's text has one style, so what colours its start colours all of it.
    // That colour goes in one step, and then every stretch gets its own: one change to
    // the buffer per stretch.
    GSList* lineColourTags = ColourTagsAt(from);
    for (GSList* t = lineColourTags; t != nullptr; t = t->next)
    {
        gtk_text_buffer_get_iter_at_offset(buffer, &from, lineFrom);
        gtk_text_buffer_get_iter_at_offset(buffer, &to, lineTo);
        gtk_text_buffer_remove_tag(buffer, GTK_TEXT_TAG(t->data), &from, &to);
    }
    g_slist_free(lineColourTags);
    // From the last stretch back: finding a place in a paragraph walks its pieces from
    // its start, and ahead of the place still to colour lies one uncut piece.
    for (auto s = stretches.rbegin(); s != stretches.rend(); ++s)
    {
        gtk_text_buffer_get_iter_at_offset(buffer, &from, static_cast<gint>(s->from));
        gtk_text_buffer_get_iter_at_offset(buffer, &to, static_cast<gint>(s->to));
        gtk_text_buffer_apply_tag(buffer, ColourTag(buffer, s->colour), &from, &to);
    }
}
#else
void ColourStretches(wxTextCtrl& view, const std::vector<ColouredStretch>& stretches)
{
    for (const ColouredStretch& s : stretches)
        view.SetStyle(s.from, s.to, wxTextAttr(s.colour, wxNullColour, wxNullFont));
}
#endif
