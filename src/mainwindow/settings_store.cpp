// The line list and group tree follow the toolkit's file configuration step by step
// (where a new group header or entry line is inserted, what a deletion leaves), so a
// file written here is the file the toolkit would have written; only the comparison
// of names differs.
#include "mainwindow/settings_store.h"

#include <algorithm>
#include <cstring>

#include <wx/base64.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/textbuf.h>
#include <wx/wxcrt.h>

#include "mainwindow/settings_escapes.h"

// One line of the file's text, kept exactly as it will be written back. The lines form a doubly
// linked list from m_head to m_tail that the store owns; Clear and RemoveLine are the only places
// that delete them.
struct SettingsStore::Line
{
    wxString text;
    Line* prev = nullptr;
    Line* next = nullptr;
};

// An entry of a group. name is stored without the immutable prefix, and line stays null until the
// entry has a line in the file. lineNumber is the zero-based index of the line the entry was read
// from and serves only the duplicate warning.
struct SettingsStore::Entry
{
    Group* group = nullptr;
    wxString name;
    wxString value;
    Line* line = nullptr;
    size_t lineNumber = 0;
    bool hasValue = false;
    bool immutable = false;
};

namespace
{
// The toolkit's order (letter case ignored), with the exact spelling breaking ties so
// that names differing only in case are distinct and still sorted.
bool NameBefore(const wxString& a, const wxString& b)
{
    // Example: "alpha" and "Alpha" tie when case is folded, and the exact comparison breaks the
    // tie by character code. The order of "alpha", "Alpha" and "Beta" is therefore "Alpha",
    // "alpha", "Beta".
    const int folded = a.CmpNoCase(b);
    return folded != 0 ? folded < 0 : a.compare(b) < 0;
}

// Finds the first item whose name is not before the given one in NameBefore's order, the order
// InsertSorted keeps the lists in.
template <typename Item>
typename std::vector<std::unique_ptr<Item>>::iterator LowerBound(std::vector<std::unique_ptr<Item>>& items,
                                                                 const wxString& name)
{
    return std::lower_bound(items.begin(), items.end(), name,
                            [](const std::unique_ptr<Item>& item, const wxString& n) { return NameBefore(item->name, n); });
}

// Names that differ only in case sit next to each other in that order, so either
// lookup is one binary search.
template <typename Item>
Item* FindByName(const std::vector<std::unique_ptr<Item>>& items, const wxString& name, bool exactCase)
{
    auto& mutableItems = const_cast<std::vector<std::unique_ptr<Item>>&>(items);
    if (exactCase)
    {
        const auto found = LowerBound(mutableItems, name);
        return found != mutableItems.end() && (*found)->name == name ? found->get() : nullptr;
    }
    // The list is sorted by the case-folded comparison first, so the folded comparison alone also
    // partitions it. lower_bound therefore lands on the first of the spellings: looking up "ALPHA"
    // among "Alpha" and "alpha" finds "Alpha".
    const auto found = std::lower_bound(mutableItems.begin(), mutableItems.end(), name,
                                        [](const std::unique_ptr<Item>& item, const wxString& n) { return item->name.CmpNoCase(n) < 0; });
    return found != mutableItems.end() && (*found)->name.CmpNoCase(name) == 0 ? found->get() : nullptr;
}

// The top-level groups whose members are named by account keys.
bool HoldsAccountKeys(const wxString& topLevelName)
{
    // The group's own name is compared with case ignored, so "[Accounts]" counts as well.
    return topLevelName.CmpNoCase(wxT("accounts")) == 0 || topLevelName.CmpNoCase(wxT("ignored")) == 0;
}

template <typename Item>
Item& InsertSorted(std::vector<std::unique_ptr<Item>>& items, std::unique_ptr<Item> item)
{
    const wxString name = item->name;
    // upper_bound places a new item after any item with the same exact spelling. The vector holds
    // pointers, so references to items already in it stay valid when the insertion shifts its
    // slots.
    const auto at = std::upper_bound(items.begin(), items.end(), name,
                                     [](const wxString& n, const std::unique_ptr<Item>& i) { return NameBefore(n, i->name); });
    return **items.insert(at, std::move(item));
}

wxString WithoutTrailingSeparators(const wxString& key)
{
    wxString path = key;
    // Trailing separators are removed but a lone separator is kept: "a/b//" gives "a/b", and "/"
    // stays "/".
    while (path.length() > 1 && path.Last() == wxCONFIG_PATH_SEPARATOR)
        path.RemoveLast();
    return path;
}
} // namespace

// A group of the tree, with its entries and subgroups each sorted by NameBefore; only the root has
// no parent. line is the header line, or for the root the line of its first entry. lastEntry and
// lastGroup mark the lines that new entries and new subgroup headers are inserted after.
struct SettingsStore::Group
{
    Group* parent = nullptr;
    wxString name;
    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<Group>> groups;
    Line* line = nullptr;
    Entry* lastEntry = nullptr;
    Group* lastGroup = nullptr;
    // Members named by account keys are found by their exact spelling; every other
    // name, as the toolkit does, with letter case ignored.
    bool exactCase = false;

    Entry* FindEntry(const wxString& n) const { return FindByName(entries, n, exactCase); }
    Group* FindGroup(const wxString& n) const { return FindByName(groups, n, exactCase); }

    Entry& AddEntry(const wxString& n, size_t lineNumber = 0)
    {
        auto entry = std::make_unique<Entry>();
        entry->group = this;
        entry->name = n;
        entry->lineNumber = lineNumber;
        entry->immutable = !n.empty() && n[0] == wxCONFIG_IMMUTABLE_PREFIX;
        if (entry->immutable)
            entry->name.erase(0, 1);
        return InsertSorted(entries, std::move(entry));
    }

    Group& AddGroup(const wxString& n)
    {
        auto group = std::make_unique<Group>();
        group->parent = this;
        group->name = n;
        // parent here is this group's own parent. Only the accounts and ignored groups added
        // directly under the root therefore look up their members by exact spelling; their own
        // subgroups do not.
        group->exactCase = parent == nullptr && HoldsAccountKeys(n);
        return InsertSorted(groups, std::move(group));
    }

    bool IsEmpty() const { return entries.empty() && groups.empty(); }

    // The root's name is empty, so a top-level group "a" gives "/a" and its child "b" gives
    // "/a/b". Header lines drop the leading separator.
    wxString FullName() const { return parent ? parent->FullName() + wxCONFIG_PATH_SEPARATOR + name : wxString(); }
};

SettingsStore::SettingsStore() : wxConfigBase(wxString(), wxString(), wxString(), wxString(), 0)
{
    m_root = std::make_unique<Group>();
    // Reads with a default must never create the key they ask for, and values are
    // taken as written.
    SetRecordDefaults(false);
    SetExpandEnvVars(false);
}

SettingsStore::~SettingsStore()
{
    Clear();
}

// The line list is freed first, and right after it the tree, whose entries and headers point into
// that list, is replaced. The path then goes back to the root.
void SettingsStore::Clear()
{
    while (m_head != nullptr)
    {
        Line* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_tail = nullptr;
    m_root = std::make_unique<Group>();
    m_path.clear();
    m_pathParts.clear();
}

// ---------------------------------------------------------------------------------
// Reading and writing the file's text

bool SettingsStore::ParseUtf8(const std::string& bytes)
{
    // A failed conversion gives an empty string, so bytes that are not empty but decode to nothing
    // count as not UTF-8: the store is left empty and false is returned. An empty file parses to
    // an empty store and gives true.
    const wxString text(bytes.data(), wxConvUTF8, bytes.size());
    if (text.empty() && !bytes.empty())
    {
        Clear();
        return false;
    }
    Parse(text);
    return true;
}

void SettingsStore::Parse(const wxString& text)
{
    Clear();
    // As the toolkit reads it: any line ending, and empty lines dropped (a line of
    // blanks stays). Every line is written back with "\n".
    const wxString translated = wxTextBuffer::Translate(text, wxTextFileType_Unix);
    wxArrayString lines;
    size_t from = 0;
    // Splits the text on "\n" and skips empty pieces, so "a\n\nb\n" gives the two lines "a" and
    // "b"; a final line ending adds no line.
    for (size_t eol = translated.find(wxT('\n')); from < translated.length(); eol = translated.find(wxT('\n'), from))
    {
        const size_t to = eol == wxString::npos ? translated.length() : eol;
        if (to > from)
            lines.Add(translated.substr(from, to - from));
        from = to + 1;
    }

    const wxString fileName; // a file read from a stream has no name in the messages
    Group* current = m_root.get();
    for (size_t n = 0; n < lines.size(); ++n)
    {
        // Each kept line enters the list before it is examined. Comments, lines of blanks and
        // lines that fail to parse are therefore written back unchanged.
        Line* line = AppendLine(lines[n]);
        const wxWxCharBuffer buffer(lines[n].wc_str());
        const wxChar* start = buffer.data();
        while (wxIsspace(*start))
            ++start;
        if (*start == wxT('\0') || *start == wxT(';') || *start == wxT('#'))
            continue;

        const wxChar* end = start;
        if (*start == wxT('['))
        {
            // A backslash takes the next character along, so an escaped "]" does not end the
            // header. Reaching the end of the line without a "]" is an error.
            while (*++end != wxT(']'))
            {
                if (*end == wxT('\\'))
                    ++end;
                if (*end == wxT('\n') || *end == wxT('\0'))
                    break;
            }
            // A malformed header leaves the current group as it was, so the entries after it join
            // the group before.
            if (*end != wxT(']'))
            {
                wxLogError(_("file '%s': unexpected character %c at line %zu."), fileName, *end, n + 1);
                continue;
            }
            wxArrayString parts;
            wxSplitPath(parts, wxCONFIG_PATH_SEPARATOR + UnescapeSettingsName(wxString(start + 1, end - start - 1)));
            // Every header starts again from the root and creates any group it names that does not
            // exist yet. A header met a second time reuses its group and becomes that group's
            // header line.
            current = m_root.get();
            for (const wxString& part : parts)
            {
                Group* next = current->FindGroup(part);
                current = next != nullptr ? next : &current->AddGroup(part);
            }
            if (current->parent != nullptr)
                current->parent->lastGroup = current;
            current->line = line;

            // After "]" blanks are allowed and a ";" or "#" starts a comment. Anything else is
            // warned about once, and the header still counts.
            for (bool more = true; *++end != wxT('\0') && more;)
            {
                if (*end == wxT('#') || *end == wxT(';'))
                    more = false;
                else if (*end != wxT(' ') && *end != wxT('\t'))
                {
                    wxLogWarning(_("file '%s', line %zu: '%s' ignored after group header."), fileName, n + 1,
                                 wxString(end));
                    more = false;
                }
            }
            continue;
        }

        // A backslash takes the next character into the name, so an escaped "=" does not end it; a
        // backslash at the very end stops the scan.
        while (*end != wxT('\0') && *end != wxT('='))
        {
            if (*end == wxT('\\') && *++end == wxT('\0'))
                break;
            ++end;
        }
        const wxString name = UnescapeSettingsName(wxString(start, end - start).Trim());
        while (wxIsspace(*end))
            ++end;
        // A line without "=" is reported and kept as text, but it gives no entry.
        if (*end++ != wxT('='))
        {
            wxLogError(_("file '%s', line %zu: '=' expected."), fileName, n + 1);
            continue;
        }
        // A name that repeats within one group: a value for an immutable entry is ignored;
        // otherwise the entry moves to the later line and takes its value. The earlier line stays
        // in the list with no entry tied to it, so a save writes both lines.
        Entry* entry = current->FindEntry(name);
        if (entry == nullptr)
            entry = &current->AddEntry(name, n);
        else if (entry->immutable)
        {
            wxLogWarning(_("file '%s', line %zu: value for immutable key '%s' ignored."), fileName, n + 1, name);
            continue;
        }
        else if (entry->line != nullptr)
            wxLogWarning(_("file '%s', line %zu: key '%s' was first found at line %d."), fileName, n + 1, name,
                         static_cast<int>(entry->lineNumber));
        if (entry->line != nullptr)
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
    m_path.clear();
    m_pathParts.clear();
}

std::string SettingsStore::SaveUtf8() const
{
    std::string bytes;
    for (const Line* line = m_head; line != nullptr; line = line->next)
    {
        // As the toolkit does: a line stops at a NUL, and one that cannot be encoded
        // is left out.
        const wxCharBuffer encoded = (line->text + wxT('\n')).mb_str(wxConvUTF8);
        if (encoded.data() != nullptr)
            bytes.append(encoded.data(), std::strlen(encoded.data()));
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

// An empty list has a null tail, so inserting after null goes through AppendLine; in a list with
// lines, null means before the first line.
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

// Only the root's pointer to the line is cleared here. RemoveEntry and RemoveSubgroup drop the
// entry or group that held the line themselves.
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

// Header lines are made only when needed, after the last line of the parent's section, which is
// found through the lastGroup chain. Writing "a/b/c=1" into an empty store gives "[a]", "[a/b]",
// "c=1": each GroupLine first asks for its parent's last line, and that call makes the parent's
// header. The root never gets a header, so this may return null.
SettingsStore::Line* SettingsStore::GroupLine(Group& group)
{
    if (group.line == nullptr && group.parent != nullptr)
    {
        Line* after = LastGroupLine(*group.parent);
        group.line = InsertLine(wxT("[") + EscapeSettingsName(group.FullName().Mid(1)) + wxT("]"), after);
        group.parent->lastGroup = &group;
    }
    return group.line;
}

SettingsStore::Line* SettingsStore::LastGroupLine(Group& group)
{
    return group.lastGroup != nullptr ? LastGroupLine(*group.lastGroup) : LastEntryLine(group);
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

// Writing an unchanged value leaves its line alone, so the spacing and escapes as read survive. A
// changed value rewrites the line as an escaped name=value. An entry without a line gets one after
// the group's last entry, or after its header.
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
        // When the line before the removed one belongs to no entry of this group, as with a
        // comment or the header, lastEntry stays null. The next new entry then goes right after
        // the header.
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
    // Erasing destroys the entry. The search cannot fail, since FindEntry took the entry from this
    // list.
    group.entries.erase(std::find_if(group.entries.begin(), group.entries.end(),
                                     [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; }));
    return true;
}

// Removes the entry and header lines of the child's whole subtree, then destroys the child itself.
// Lines that belong to no entry, such as comments in its section, stay in the file.
bool SettingsStore::RemoveSubgroup(Group& group, Group* child)
{
    for (const auto& entry : child->entries)
        if (entry->line != nullptr)
            RemoveLine(entry->line);
    child->entries.clear();
    child->lastEntry = nullptr;
    while (!child->groups.empty())
        RemoveSubgroup(*child, child->groups.front().get());

    if (Line* line = child->line)
    {
        if (child == group.lastGroup)
        {
            // Back from the removed header to the nearest header of a sibling.
            group.lastGroup = nullptr;
            // The walk stops at the parent's own header, so the header of an earlier section is
            // never taken.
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

// Renders each header in the subtree from the current names. A group that had no header line gets
// one here through GroupLine.
void SettingsStore::RewriteGroupLines(Group& group)
{
    // The toolkit writes a renamed header without escapes; it reads back the same.
    if (Line* line = GroupLine(group))
        line->text = wxT("[") + group.FullName().Mid(1) + wxT("]");
    for (const auto& child : group.groups)
        RewriteGroupLines(*child);
}

// ---------------------------------------------------------------------------------
// Paths

void SettingsStore::SetPath(const wxString& path)
{
    // m_path is rebuilt from the split parts. From "/a", SetPath("b/c") gives "/a/b/c", while an
    // absolute "/x" replaces the path.
    if (path.empty())
    {
        m_path.clear();
        m_pathParts.clear();
        return;
    }
    wxSplitPath(m_pathParts, path[0] == wxCONFIG_PATH_SEPARATOR ? path : m_path + wxCONFIG_PATH_SEPARATOR + path);
    m_path.clear();
    for (const wxString& part : m_pathParts)
        m_path << wxCONFIG_PATH_SEPARATOR << part;
}

// Reads never create groups: a missing part makes the result null.
SettingsStore::Group* SettingsStore::FindPath(const wxArrayString& parts) const
{
    Group* group = m_root.get();
    for (size_t n = 0; n < parts.size() && group != nullptr; ++n)
        group = group->FindGroup(parts[n]);
    return group;
}

SettingsStore::Group* SettingsStore::CurrentGroup() const
{
    return FindPath(m_pathParts);
}

// Groups made here get no header line yet. One is inserted when an entry is written to the group,
// or when DoWriteString is given the group itself.
SettingsStore::Group& SettingsStore::CurrentGroupForWrite()
{
    Group* group = m_root.get();
    for (const wxString& part : m_pathParts)
    {
        Group* next = group->FindGroup(part);
        group = next != nullptr ? next : &group->AddGroup(part);
    }
    return *group;
}

// ---------------------------------------------------------------------------------
// The configuration interface

bool SettingsStore::GetFirstGroup(wxString& name, long& index) const
{
    index = 0;
    return GetNextGroup(name, index);
}

// Groups are listed in NameBefore's sorted order, not in file order. index is a position in that
// list, so a change to the group between calls can skip or repeat names.
bool SettingsStore::GetNextGroup(wxString& name, long& index) const
{
    const Group* group = CurrentGroup();
    if (group == nullptr || index < 0 || static_cast<size_t>(index) >= group->groups.size())
        return false;
    name = group->groups[static_cast<size_t>(index++)]->name;
    return true;
}

bool SettingsStore::GetFirstEntry(wxString& name, long& index) const
{
    index = 0;
    return GetNextEntry(name, index);
}

bool SettingsStore::GetNextEntry(wxString& name, long& index) const
{
    const Group* group = CurrentGroup();
    if (group == nullptr || index < 0 || static_cast<size_t>(index) >= group->entries.size())
        return false;
    name = group->entries[static_cast<size_t>(index++)]->name;
    return true;
}

namespace
{
template <typename Count>
size_t CountIn(const SettingsStore::Group* group, bool recursive, Count count);
}

size_t SettingsStore::GetNumberOfEntries(bool recursive) const
{
    return CountIn(CurrentGroup(), recursive, [](const Group& g) { return g.entries.size(); });
}

size_t SettingsStore::GetNumberOfGroups(bool recursive) const
{
    return CountIn(CurrentGroup(), recursive, [](const Group& g) { return g.groups.size(); });
}

namespace
{
template <typename Count>
size_t CountIn(const SettingsStore::Group* group, bool recursive, Count count)
{
    if (group == nullptr)
        return 0;
    size_t total = count(*group);
    if (recursive)
        for (const auto& child : group->groups)
            total += CountIn(child.get(), true, count);
    return total;
}
} // namespace

bool SettingsStore::HasGroup(const wxString& name) const
{
    if (name.empty())
        return false;
    wxArrayString parts;
    wxSplitPath(parts, name[0] == wxCONFIG_PATH_SEPARATOR ? name : m_path + wxCONFIG_PATH_SEPARATOR + name);
    return FindPath(parts) != nullptr;
}

// The part before the last separator names the group. "a/x" looks for x in subgroup a of the
// current group, "/x" looks in the root, and "x" looks in the current group.
bool SettingsStore::HasEntry(const wxString& name) const
{
    wxString path = name.BeforeLast(wxCONFIG_PATH_SEPARATOR);
    if (path.empty() && !name.empty() && name[0] == wxCONFIG_PATH_SEPARATOR)
        path = wxCONFIG_PATH_SEPARATOR;
    const Group* group = CurrentGroup();
    if (!path.empty())
    {
        wxArrayString parts;
        wxSplitPath(parts, path[0] == wxCONFIG_PATH_SEPARATOR ? path : m_path + wxCONFIG_PATH_SEPARATOR + path);
        group = FindPath(parts);
    }
    return group != nullptr && group->FindEntry(name.AfterLast(wxCONFIG_PATH_SEPARATOR)) != nullptr;
}

bool SettingsStore::DoReadString(const wxString& key, wxString* value) const
{
    // The path changer moves to the key's group for this scope and moves back when the scope ends.
    wxConfigPathChanger path(this, key);
    const Group* group = CurrentGroup();
    const Entry* entry = group != nullptr ? group->FindEntry(path.Name()) : nullptr;
    if (entry == nullptr)
        return false;
    *value = entry->value;
    return true;
}

bool SettingsStore::DoReadLong(const wxString& key, long* value) const
{
    wxString text;
    if (!Read(key, &text))
        return false;
    // Blanks after a number must not make it unreadable.
    text.Trim();
    // Only whole numbers are read: "12ab" gives false.
    return text.ToLong(value);
}

bool SettingsStore::DoReadBinary(const wxString& key, wxMemoryBuffer* buffer) const
{
    wxString text;
    if (!Read(key, &text))
        return false;
    *buffer = wxBase64Decode(text);
    return true;
}

// A key ending in a separator, such as "a/", has an empty name. The group is then created if
// needed and given a header line, even with no entries.
bool SettingsStore::DoWriteString(const wxString& key, const wxString& value)
{
    wxConfigPathChanger path(this, key);
    const wxString name = path.Name();
    if (name.empty())
    {
        // Writing a group's own name gives it a header line.
        GroupLine(CurrentGroupForWrite());
        return true;
    }
    if (name[0] == wxCONFIG_IMMUTABLE_PREFIX)
    {
        wxLogError(_("Config entry name cannot start with '%c'."), wxCONFIG_IMMUTABLE_PREFIX);
        return false;
    }
    Group& group = CurrentGroupForWrite();
    Entry* entry = group.FindEntry(name);
    SetEntryValue(entry != nullptr ? *entry : group.AddEntry(name), value);
    return true;
}

bool SettingsStore::DoWriteLong(const wxString& key, long value)
{
    // Numbers are stored as decimal text, so -5 becomes "-5", which DoReadLong reads back.
    return Write(key, wxString::Format(wxT("%ld"), value));
}

bool SettingsStore::DoWriteBinary(const wxString& key, const wxMemoryBuffer& buffer)
{
    return Write(key, wxBase64Encode(buffer));
}

// Works in the current group only. The renamed entry is written as a new line after the group's
// last entry, not in the old line's place.
bool SettingsStore::RenameEntry(const wxString& oldName, const wxString& newName)
{
    Group* group = CurrentGroup();
    if (group == nullptr || group->FindEntry(oldName) == nullptr || group->FindEntry(newName) != nullptr)
        return false;
    // The value is copied before RemoveEntry destroys the entry.
    const wxString value = group->FindEntry(oldName)->value;
    RemoveEntry(*group, oldName);
    SetEntryValue(group->AddEntry(newName), value);
    return true;
}

// The group keeps its header line and its subtree, while the header texts are rewritten with the
// new full names. The exact-case flag is decided anew, so renaming a top-level group to "accounts"
// makes its members match by exact spelling.
bool SettingsStore::RenameGroup(const wxString& oldName, const wxString& newName)
{
    Group* group = CurrentGroup();
    Group* child = group != nullptr ? group->FindGroup(oldName) : nullptr;
    if (child == nullptr || group->FindGroup(newName) != nullptr)
        return false;
    // Out of the sorted list and back in under the new name.
    auto at = std::find_if(group->groups.begin(), group->groups.end(),
                           [child](const std::unique_ptr<Group>& g) { return g.get() == child; });
    std::unique_ptr<Group> moved = std::move(*at);
    group->groups.erase(at);
    moved->name = newName;
    moved->exactCase = group->parent == nullptr && HoldsAccountKeys(newName);
    RewriteGroupLines(InsertSorted(group->groups, std::move(moved)));
    return true;
}

bool SettingsStore::DeleteEntry(const wxString& key, bool deleteGroupIfEmpty)
{
    wxConfigPathChanger path(this, key);
    Group* group = CurrentGroup();
    if (group == nullptr || !RemoveEntry(*group, path.Name()))
        return false;
    // The emptied group goes too, header line included, but the root never does. The path first
    // moves to the parent, and the path changer undoes that when the scope ends.
    if (deleteGroupIfEmpty && group->IsEmpty() && group->parent != nullptr)
    {
        SetPath(wxT(".."));
        RemoveSubgroup(*group->parent, group);
    }
    return true;
}

bool SettingsStore::DeleteGroup(const wxString& key)
{
    // Trailing separators are stripped, so "a/b/" deletes subgroup b of a.
    wxConfigPathChanger path(this, WithoutTrailingSeparators(key));
    Group* group = CurrentGroup();
    Group* child = group != nullptr ? group->FindGroup(path.Name()) : nullptr;
    if (child == nullptr)
        return false;
    RemoveSubgroup(*group, child);
    // UpdateIfDeleted keeps the path restored at the end of the scope from pointing into the
    // deleted group.
    path.UpdateIfDeleted();
    return true;
}

// Empties the store, its lines included, so a later SaveUtf8 gives no bytes.
bool SettingsStore::DeleteAll()
{
    Clear();
    return true;
}
