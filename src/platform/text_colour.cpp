#include "platform/text_colour.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include "platform/gtk_text_view.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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
// Places in one chat line, by their offsets in the buffer, found from the start of their
// paragraph (the view may have cut a long line into several), which a mark keeps. GTK
// finds an offset from the buffer's start by walking every piece of the earlier lines
// that share its node of the buffer's tree, and finds a line by its number with a copy of
// its text; a line of many colours is thousands of pieces, so found either way, each
// place cost more the more such lines came just before, up to a second a line.
class ChatLinePlaces
{
public:
    ChatLinePlaces(GtkTextBuffer* buffer, gint from, gint to) : m_buffer(buffer)
    {
        GtkTextIter at;
        gtk_text_buffer_get_iter_at_offset(buffer, &at, from);
        gint start = from - gtk_text_iter_get_line_offset(&at);
        gtk_text_iter_set_line_offset(&at, 0);
        for (;;)
        {
            GtkTextMark* mark = gtk_text_buffer_create_mark(buffer, nullptr, &at, TRUE);
            m_paragraphs.push_back({start, mark});
            // A new mark is a change to the buffer: the iterator is taken anew.
            gtk_text_buffer_get_iter_at_mark(buffer, &at, mark);
            start += gtk_text_iter_get_chars_in_line(&at);
            if (start > to || !gtk_text_iter_forward_line(&at))
                break;
        }
    }

    ~ChatLinePlaces()
    {
        for (const Paragraph& paragraph : m_paragraphs)
            gtk_text_buffer_delete_mark(m_buffer, paragraph.mark);
    }

    ChatLinePlaces(const ChatLinePlaces&) = delete;
    ChatLinePlaces& operator=(const ChatLinePlaces&) = delete;

    // Changes to the buffer end the iterators, not the marks.
    void At(long offset, GtkTextIter& iter) const
    {
        // The last paragraph that starts at or before the offset: a long line the view
        // cut into thousands of paragraphs may have as many colours.
        auto paragraph = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), offset,
                                          [](long at, const Paragraph& p) { return at < p.start; });
        if (paragraph != m_paragraphs.begin())
            --paragraph;
        gtk_text_buffer_get_iter_at_mark(m_buffer, &iter, paragraph->mark);
        gtk_text_iter_set_line_offset(&iter, static_cast<gint>(offset - paragraph->start));
    }

private:
    struct Paragraph
    {
        gint start;
        GtkTextMark* mark;
    };
    GtkTextBuffer* m_buffer;
    std::vector<Paragraph> m_paragraphs;
};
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
    ChatLinePlaces places(buffer, static_cast<gint>(stretches.front().from),
                          static_cast<gint>(stretches.back().to));
    GtkTextIter from, to;
    // The paragraph's text has one style, so what colours its start colours all of it.
    // That colour goes in one step, and then every stretch gets its own: one change to
    // the buffer per stretch.
    places.At(stretches.front().from, from);
    GSList* lineColourTags = ColourTagsAt(from);
    for (GSList* t = lineColourTags; t != nullptr; t = t->next)
    {
        places.At(stretches.front().from, from);
        places.At(stretches.back().to, to);
        gtk_text_buffer_remove_tag(buffer, GTK_TEXT_TAG(t->data), &from, &to);
    }
    g_slist_free(lineColourTags);
    // From the last stretch back: finding a place in a paragraph walks its pieces from
    // its start, and ahead of the place still to colour lies one uncut piece.
    for (auto s = stretches.rbegin(); s != stretches.rend(); ++s)
    {
        places.At(s->from, from);
        places.At(s->to, to);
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
