// Reading and writing the file's text, and where new lines go. The line list and
// group tree follow the toolkit's file configuration step by step (where a new group
// header or entry line is inserted, what a deletion leaves), so a file written here is
// the file the toolkit would have written; only the comparison of names differs.
#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/numformatter.h>
#include <wx/strconv.h>
#include <wx/textbuf.h>
#include <wx/wxcrt.h>

#include "settings/settings_escapes.h"
#include "settings/settings_reading_index.h"
#include "settings/settings_store_tree.h"

namespace
{
// The toolkit's UTF-8 converter lets through code points past U+10FFFF, overlong forms
// ("E0 80 AF" turns into "/") and encoded surrogates, so a file holding them would be
// read as other text than it holds and saved changed. Only the shortest form of a
// scalar value counts; anything else makes the whole file unreadable.
bool DecodeStrictUtf8(std::string_view bytes, wxString& text)
{
    text.clear();
    text.reserve(bytes.size());
    const auto* byte = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    for (size_t at = 0; at < size;)
    {
        const unsigned lead = byte[at];
        size_t length = 0;
        char32_t value = 0;
        char32_t least = 0;
        if (lead < 0x80)
            length = 1, value = lead;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, value = lead & 0x1F, least = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, value = lead & 0x0F, least = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, value = lead & 0x07, least = 0x10000;
        else
            return false;
        if (size - at < length)
            return false;
        for (size_t n = 1; n < length; ++n)
        {
            if ((byte[at + n] & 0xC0) != 0x80)
                return false;
            value = value << 6 | (byte[at + n] & 0x3F);
        }
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        text += wxUniChar(static_cast<wxUint32>(value));
        at += length;
    }
    return true;
}

// A damaged file may have something wrong on every line, and each message is one more
// line in the box the window shows at its next idle time: 300,000 duplicate lines froze
// it for over half a minute and took most of a gigabyte. The first few messages are
// given as the toolkit words them, and then one line tells how many more there were,
// at the level of the worst of those.
class ProblemLog
{
public:
    // Whether a message of this level is to be logged; when not, it is counted. The
    // message is only made when it is logged.
    bool Take(wxLogLevel level)
    {
        if (m_shown < kShown)
        {
            ++m_shown;
            return true;
        }
        ++m_left;
        m_leftLevel = std::min(m_leftLevel, level);
        return false;
    }

    // The one line for the messages that were counted, if any.
    void LogHowManyMore() const
    {
        if (m_left == 0)
            return;
        const unsigned count = static_cast<unsigned>(std::min<size_t>(m_left, std::numeric_limits<unsigned>::max()));
        const wxString text =
            wxString::Format(wxPLURAL("... and %s more problem in the file.", "... and %s more problems in the file.", count),
                             wxNumberFormatter::ToString(static_cast<long>(m_left)));
        if (m_leftLevel <= wxLOG_Error)
            wxLogError("%s", text);
        else
            wxLogWarning("%s", text);
    }

private:
    static constexpr size_t kShown = 5;
    size_t m_shown = 0;
    size_t m_left = 0;
    wxLogLevel m_leftLevel = wxLOG_Warning;
};

// A group header's path by the toolkit's own rules, quirks and warning included ("."
// stays as the start of the next part, ".." goes back one), into a vector: the
// toolkit's array grows by a fixed step, and copying it took over a second for a header
// of half a million groups.
std::vector<wxString> SplitGroupPath(const wxString& path, ProblemLog& problems)
{
    std::vector<wxString> parts;
    parts.reserve(static_cast<size_t>(std::count(path.begin(), path.end(), wxCONFIG_PATH_SEPARATOR)));
    wxString current;
    for (auto c = path.begin();; ++c)
    {
        const bool end = c == path.end();
        if (!end && *c != wxCONFIG_PATH_SEPARATOR)
        {
            current += *c;
            continue;
        }
        if (current == wxT(".."))
        {
            if (parts.empty())
            {
                if (problems.Take(wxLOG_Warning))
                    wxLogWarning(_("'%s' has extra '..', ignored."), path);
            }
            else
                parts.pop_back();
            current.clear();
        }
        else if (!current.empty() && current != wxT("."))
        {
            parts.push_back(current);
            current.clear();
        }
        if (end)
            return parts;
    }
}

// Editors on Windows begin a UTF-8 file with this mark, and settings files are carried
// over from there.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

bool SettingsStore::ParseUtf8(const std::string& bytes, const wxString& fileName)
{
    std::string_view body = bytes;
    const bool marked = body.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (marked)
        body.remove_prefix(kByteOrderMark.size());
    wxString text;
    if (!DecodeStrictUtf8(body, text))
    {
        Clear();
        return false;
    }
    Parse(text, fileName);
    m_byteOrderMark = marked;
    return true;
}

void SettingsStore::Parse(const wxString& text, const wxString& fileName)
{
    Clear();
    // As the toolkit reads it from a stream: any line ending, and empty lines dropped (a
    // line of blanks stays). Every line is written back with "\n". The line numbers of
    // its messages leave the empty lines out too, unless the file is named: for a file
    // it reads by its name the toolkit counts every line, as an editor does.
    const wxString translated = wxTextBuffer::Translate(text, wxTextFileType_Unix);
    const size_t length = translated.length();

    ProblemLog problems;
    settings_tree::ReadingIndex index;
    Group* current = m_root.get();
    size_t from = 0;
    size_t inFile = 0; // the line's number in the file, from 0
    for (size_t read = 0;; ++read)
    {
        size_t ends = 0;
        while (from < length && translated[from] == wxT('\n'))
        {
            ++from;
            ++ends;
        }
        if (from == length)
            break;
        inFile = read == 0 ? ends : inFile + ends;
        const size_t n = fileName.empty() ? read : inFile;
        size_t to = translated.find(wxT('\n'), from);
        if (to == wxString::npos)
            to = length;
        Line* line = AppendLine(translated.substr(from, to - from));
        from = to;

        const wxWxCharBuffer buffer(line->text.wc_str());
        const wxChar* start = buffer.data();
        while (wxIsspace(*start))
            ++start;
        if (*start == wxT('\0') || *start == wxT(';') || *start == wxT('#'))
            continue;

        const wxChar* end = start;
        if (*start == wxT('['))
        {
            while (*++end != wxT(']'))
            {
                if (*end == wxT('\\'))
                    ++end;
                if (*end == wxT('\n') || *end == wxT('\0'))
                    break;
            }
            if (*end != wxT(']'))
            {
                if (problems.Take(wxLOG_Error))
                    wxLogError(_("file '%s': unexpected character %c at line %zu."), fileName, *end, n + 1);
                continue;
            }
            current = m_root.get();
            for (const wxString& part :
                 SplitGroupPath(wxCONFIG_PATH_SEPARATOR + UnescapeSettingsName(wxString(start + 1, end - start - 1)),
                                problems))
            {
                current = &index.FindOrAddGroup(*current, part);
            }
            if (current->parent != nullptr)
                current->parent->lastGroup = current;
            current->line = line;

            for (bool more = true; *++end != wxT('\0') && more;)
            {
                if (*end == wxT('#') || *end == wxT(';'))
                    more = false;
                else if (*end != wxT(' ') && *end != wxT('\t'))
                {
                    if (problems.Take(wxLOG_Warning))
                        wxLogWarning(_("file '%s', line %zu: '%s' ignored after group header."), fileName, n + 1,
                                     wxString(end));
                    more = false;
                }
            }
            continue;
        }

        while (*end != wxT('\0') && *end != wxT('='))
        {
            if (*end == wxT('\\') && *++end == wxT('\0'))
                break;
            ++end;
        }
        const wxString name = UnescapeSettingsName(wxString(start, end - start).Trim());
        while (wxIsspace(*end))
            ++end;
        if (*end++ != wxT('='))
        {
            if (problems.Take(wxLOG_Error))
                wxLogError(_("file '%s', line %zu: '=' expected."), fileName, n + 1);
            continue;
        }
        Entry* entry = index.FindEntry(*current, name);
        if (entry == nullptr)
            entry = &index.AddEntry(*current, name, n);
        else if (entry->immutable)
        {
            if (problems.Take(wxLOG_Warning))
                wxLogWarning(_("file '%s', line %zu: value for immutable key '%s' ignored."), fileName, n + 1, name);
            continue;
        }
        else if (entry->line != nullptr && problems.Take(wxLOG_Warning))
            wxLogWarning(_("file '%s', line %zu: key '%s' was first found at line %d."), fileName, n + 1, name,
                         static_cast<int>(entry->lineNumber));
        if (entry->line != nullptr && problems.Take(wxLOG_Warning))
            wxLogWarning(_("entry '%s' appears more than once in group '%s'"), entry->name, current->FullName());
        entry->line = line;
        SetLastEntry(*current, entry);
        while (wxIsspace(*end))
            ++end;
        const wxString value = UnescapeSettingsValue(wxString(end));
        if (!entry->hasValue || value != entry->value)
        {
            entry->hasValue = true;
            entry->value = value;
        }
    }
    index.MoveIntoTree();
    problems.LogHowManyMore();
    m_path.clear();
    m_pathParts.clear();
}

std::string SettingsStore::SaveUtf8() const
{
    std::string bytes(m_byteOrderMark ? kByteOrderMark : std::string_view());
    for (const Line* line = m_head; line != nullptr; line = line->next)
    {
        // A NUL read from the file stays with its line, and so does the line's end:
        // cut at the NUL, the next line would run on into this one. A line that cannot
        // be encoded is left out, as the toolkit does.
        const wxCharBuffer encoded = (line->text + wxT('\n')).mb_str(wxConvUTF8);
        if (encoded.data() != nullptr)
            bytes.append(encoded.data(), encoded.length());
    }
    return bytes;
}

// ---------------------------------------------------------------------------------
// The line list and where new lines go

SettingsStore::Line* SettingsStore::AppendLine(const wxString& text)
{
    Line* line = new Line{text, m_tail, nullptr};
    if (m_tail != nullptr)
        m_tail->next = line;
    else
        m_head = line;
    m_tail = line;
    return line;
}

SettingsStore::Line* SettingsStore::InsertLine(const wxString& text, Line* after)
{
    if (after == m_tail)
        return AppendLine(text);
    Line* line = new Line{text, nullptr, nullptr};
    if (after == nullptr)
    {
        line->next = m_head;
        m_head->prev = line;
        m_head = line;
    }
    else
    {
        line->prev = after;
        line->next = after->next;
        after->next->prev = line;
        after->next = line;
    }
    return line;
}

void SettingsStore::RemoveLine(Line* line)
{
    (line->prev != nullptr ? line->prev->next : m_head) = line->next;
    (line->next != nullptr ? line->next->prev : m_tail) = line->prev;
    // The root's first entry line stands for its header; once gone, new root entries
    // go to the top of the file again.
    if (m_root->line == line)
        m_root->line = nullptr;
    delete line;
}

SettingsStore::Line* SettingsStore::GroupLine(Group& group)
{
    // A header goes behind the last line of its parent's part of the file, which is the
    // parent's own header when the parent has nothing else; a parent without a header
    // gets one first. The chain of such parents is gathered here, innermost first,
    // rather than recursed through: a hand-made file may nest groups without end.
    std::vector<Group*> headless;
    Line* after = nullptr;
    for (Group* next = &group;;)
    {
        if (next->line != nullptr || next->parent == nullptr)
        {
            after = next->line;
            break;
        }
        headless.push_back(next);
        Group* last = next->parent;
        while (last->lastGroup != nullptr)
            last = last->lastGroup;
        if (last->lastEntry != nullptr)
        {
            after = last->lastEntry->line;
            break;
        }
        next = last;
    }
    if (headless.empty())
        return group.line;

    const Group* outermost = headless.back()->parent;
    wxString path = outermost->parent != nullptr ? EscapeSettingsName(outermost->FullName().Mid(1)) : wxString();
    for (auto next = headless.rbegin(); next != headless.rend(); ++next)
    {
        Group& made = **next;
        if (!path.empty() || made.parent->parent != nullptr)
            path << wxCONFIG_PATH_SEPARATOR;
        path << EscapeSettingsName(made.name);
        made.line = InsertLine(wxT("[") + path + wxT("]"), after);
        made.parent->lastGroup = &made;
        after = made.line;
    }
    return group.line;
}

SettingsStore::Line* SettingsStore::LastGroupLine(Group& group)
{
    Group* last = &group;
    while (last->lastGroup != nullptr)
        last = last->lastGroup;
    return LastEntryLine(*last);
}

SettingsStore::Line* SettingsStore::LastEntryLine(Group& group)
{
    return group.lastEntry != nullptr ? group.lastEntry->line : GroupLine(group);
}

void SettingsStore::SetLastEntry(Group& group, Entry* entry)
{
    group.lastEntry = entry;
    // Only the root can hold entries without a header line of its own.
    if (group.line == nullptr)
        group.line = entry->line;
}

void SettingsStore::SetEntryValue(Entry& entry, const wxString& value)
{
    if (entry.immutable)
    {
        wxLogWarning(_("attempt to change immutable key '%s' ignored."), entry.name);
        return;
    }
    if (entry.hasValue && value == entry.value)
        return;
    entry.hasValue = true;
    entry.value = value;
    const wxString text = EscapeSettingsName(entry.name) + wxT('=') + EscapeSettingsValue(value);
    if (entry.line != nullptr)
    {
        entry.line->text = text;
        return;
    }
    entry.line = InsertLine(text, LastEntryLine(*entry.group));
    SetLastEntry(*entry.group, &entry);
}

bool SettingsStore::RemoveEntry(Group& group, const wxString& name)
{
    Entry* entry = group.FindEntry(name);
    if (entry == nullptr)
        return false;
    if (Line* line = entry->line)
    {
        if (entry == group.lastEntry)
        {
            // The new last entry is the one on the line just before, if any.
            group.lastEntry = nullptr;
            for (const auto& other : group.entries)
                if (other.get() != entry && other->line == line->prev)
                {
                    group.lastEntry = other.get();
                    break;
                }
        }
        RemoveLine(line);
    }
    group.entries.erase(std::find_if(group.entries.begin(), group.entries.end(),
                                     [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; }));
    return true;
}

bool SettingsStore::RemoveSubgroup(Group& group, Group* child)
{
    // The lines of the whole subtree go, however deep it nests; the child's own header
    // last, as the parent's last group may have to move back from it.
    std::vector<Group*> pending{child};
    while (!pending.empty())
    {
        Group* next = pending.back();
        pending.pop_back();
        for (const auto& entry : next->entries)
            if (entry->line != nullptr)
                RemoveLine(entry->line);
        next->entries.clear();
        next->lastEntry = nullptr;
        for (const auto& sub : next->groups)
            pending.push_back(sub.get());
        if (next != child && next->line != nullptr)
            RemoveLine(next->line);
    }
    child->groups.clear();

    if (Line* line = child->line)
    {
        if (child == group.lastGroup)
        {
            // Back from the removed header to the nearest header of a sibling.
            group.lastGroup = nullptr;
            for (Line* before = line->prev; before != nullptr && group.lastGroup == nullptr; before = before->prev)
            {
                for (const auto& sibling : group.groups)
                    if (sibling->line == before)
                    {
                        group.lastGroup = sibling.get();
                        break;
                    }
                if (before == group.line)
                    break;
            }
        }
        RemoveLine(line);
    }
    group.groups.erase(std::find_if(group.groups.begin(), group.groups.end(),
                                    [child](const std::unique_ptr<Group>& g) { return g.get() == child; }));
    return true;
}

void SettingsStore::RewriteGroupLines(Group& group)
{
    // The toolkit writes a renamed header without escapes; it reads back the same. The
    // groups come in the same order as they would depth first, from a stack of our own.
    std::vector<std::pair<Group*, wxString>> pending{{&group, group.FullName()}};
    while (!pending.empty())
    {
        auto [next, path] = std::move(pending.back());
        pending.pop_back();
        if (Line* line = GroupLine(*next))
            line->text = wxT("[") + path.Mid(1) + wxT("]");
        for (auto child = next->groups.rbegin(); child != next->groups.rend(); ++child)
            pending.emplace_back(child->get(), path + wxCONFIG_PATH_SEPARATOR + (*child)->name);
    }
}
