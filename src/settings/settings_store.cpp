// The configuration interface over the tree: paths, reads, writes and deletions.
#include <wx/base64.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "settings/settings_store_tree.h"

namespace
{
// Strips trailing separators but keeps a lone "/": "a/b//" gives "a/b", "/" stays "/". DeleteGroup
// needs this, because "a/" would otherwise name an empty entry inside a rather than the group a.
wxString WithoutTrailingSeparators(const wxString& key)
{
    wxString path = key;
    while (path.length() > 1 && path.Last() == wxCONFIG_PATH_SEPARATOR)
        path.RemoveLast();
    return path;
}
} // namespace


// Empty application, vendor and file names and style 0 are passed to wxConfigBase. The root group
// always exists, with no header line of its own.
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

// Deletes every line of the list, replaces the tree by an empty root and returns to the root path.
// The byte-order mark is forgotten too, so SaveUtf8 writes none until a marked file is parsed
// again.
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
    m_byteOrderMark = false;
}

// ---------------------------------------------------------------------------------
// Paths

void SettingsStore::SetPath(const wxString& path)
{
    // An empty path is the root, with no parts.
    if (path.empty())
    {
        m_path.clear();
        m_pathParts.clear();
        return;
    }
    // A relative path is joined onto the current one and split again. m_path is then rebuilt from
    // the parts, so it always starts with a separator: at "/a", SetPath("b") gives "/a/b".
    wxSplitPath(m_pathParts, path[0] == wxCONFIG_PATH_SEPARATOR ? path : m_path + wxCONFIG_PATH_SEPARATOR + path);
    m_path.clear();
    for (const wxString& part : m_pathParts)
        m_path << wxCONFIG_PATH_SEPARATOR << part;
}

SettingsStore::Group* SettingsStore::FindPath(const wxArrayString& parts) const
{
    // With no parts the root is the result; the first missing part ends the walk with null.
    Group* group = m_root.get();
    for (size_t n = 0; n < parts.size() && group != nullptr; ++n)
        group = group->FindGroup(parts[n]);
    return group;
}

SettingsStore::Group* SettingsStore::CurrentGroup() const
{
    return FindPath(m_pathParts);
}

SettingsStore::Group& SettingsStore::CurrentGroupForWrite()
{
    // Missing groups are only added to the tree here; their header lines appear later, when an
    // entry is written into them.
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

bool SettingsStore::GetNextGroup(wxString& name, long& index) const
{
    const Group* group = CurrentGroup();
    // index is a position in the group's sorted list and advances only on success; a missing
    // current group ends the listing at once.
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
// With recursive, the group's own count is included. Subgroups are walked through a stack of our
// own, since hand-made files may nest deeply. For example, 2 entries here and 3 in a child give 5.
template <typename Count>
size_t CountIn(const SettingsStore::Group* group, bool recursive, Count count)
{
    if (group == nullptr)
        return 0;
    if (!recursive)
        return count(*group);
    size_t total = 0;
    std::vector<const SettingsStore::Group*> pending{group};
    while (!pending.empty())
    {
        const SettingsStore::Group* next = pending.back();
        pending.pop_back();
        total += count(*next);
        for (const auto& child : next->groups)
            pending.push_back(child.get());
    }
    return total;
}
} // namespace

bool SettingsStore::HasGroup(const wxString& name) const
{
    if (name.empty())
        return false;
    wxArrayString parts;
    // A name starting with the separator is absolute; anything else is taken relative to the
    // current path. "/" alone splits into no parts and so finds the root.
    wxSplitPath(parts, name[0] == wxCONFIG_PATH_SEPARATOR ? name : m_path + wxCONFIG_PATH_SEPARATOR + name);
    return FindPath(parts) != nullptr;
}

bool SettingsStore::HasEntry(const wxString& name) const
{
    // "x" is looked up in the current group, and "a/x" in the group a below it. For "/x"
    // BeforeLast gives an empty path, so it is set to "/" to look in the root.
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
    // The changer moves the path to the key's group and restores it at scope end. Name() is the
    // last part of the key. A missing group simply reads as absent.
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
    // The text goes through Read, so lookup and path handling are the same as for strings.
    if (!Read(key, &text))
        return false;
    // Blanks after a number must not make it unreadable.
    text.Trim();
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
    // An existing entry keeps its line, which is rewritten in place; a new one is given a line
    // behind its group's last entry.
    Group& group = CurrentGroupForWrite();
    Entry* entry = group.FindEntry(name);
    SetEntryValue(entry != nullptr ? *entry : group.AddEntry(name), value);
    return true;
}

bool SettingsStore::DoWriteLong(const wxString& key, long value)
{
    // Stored as decimal text through Write, so it is found by the same path rules as a string.
    return Write(key, wxString::Format(wxT("%ld"), value));
}

bool SettingsStore::DoWriteBinary(const wxString& key, const wxMemoryBuffer& buffer)
{
    return Write(key, wxBase64Encode(buffer));
}

bool SettingsStore::RenameEntry(const wxString& oldName, const wxString& newName)
{
    Group* group = CurrentGroup();
    if (group == nullptr || group->FindEntry(oldName) == nullptr || group->FindEntry(newName) != nullptr)
        return false;
    // The value is copied first because RemoveEntry frees the entry. The renamed entry is then
    // placed as a new one, at the end of its group.
    const wxString value = group->FindEntry(oldName)->value;
    RemoveEntry(*group, oldName);
    SetEntryValue(group->AddEntry(newName), value);
    return true;
}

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
    // Exact-case comparison applies only to groups directly under the root whose new name
    // HoldsAccountKeys accepts.
    moved->exactCase = group->parent == nullptr && settings_tree::HoldsAccountKeys(newName);
    // Every header in the moved subtree spells out the renamed part of its path, so all of them
    // are rewritten.
    RewriteGroupLines(settings_tree::InsertSorted(group->groups, std::move(moved)));
    return true;
}

bool SettingsStore::DeleteEntry(const wxString& key, bool deleteGroupIfEmpty)
{
    wxConfigPathChanger path(this, key);
    Group* group = CurrentGroup();
    if (group == nullptr || !RemoveEntry(*group, path.Name()))
        return false;
    // The root is never removed. The group is unlinked only after the path moves up, and
    // group->parent is read before anything is freed.
    if (deleteGroupIfEmpty && group->IsEmpty() && group->parent != nullptr)
    {
        SetPath(wxT(".."));
        RemoveSubgroup(*group->parent, group);
    }
    return true;
}

bool SettingsStore::DeleteGroup(const wxString& key)
{
    // UpdateIfDeleted adjusts the path the changer restores, so the current path does not stay
    // inside the removed group.
    wxConfigPathChanger path(this, WithoutTrailingSeparators(key));
    Group* group = CurrentGroup();
    Group* child = group != nullptr ? group->FindGroup(path.Name()) : nullptr;
    if (child == nullptr)
        return false;
    RemoveSubgroup(*group, child);
    path.UpdateIfDeleted();
    return true;
}

bool SettingsStore::DeleteAll()
{
    // Removes every line and group, and the byte-order mark, just as before a parse.
    Clear();
    return true;
}
