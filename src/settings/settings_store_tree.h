// The tree and line list behind SettingsStore, shared by its source files.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "settings/settings_store.h"

struct SettingsStore::Line
{
    wxString text;
    Line* prev = nullptr;
    Line* next = nullptr;
};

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

namespace settings_tree
{
// The toolkit's order (letter case ignored), with the exact spelling breaking ties so
// that names differing only in case are distinct and still sorted.
inline bool NameBefore(const wxString& a, const wxString& b)
{
    const int folded = a.CmpNoCase(b);
    return folded != 0 ? folded < 0 : a.compare(b) < 0;
}

// The toolkit's own search of its sorted list: a bisection that stops at the first
// equal name it meets. Only an immutable entry beside one of the same name makes a
// name stand twice, and then this is what tells which of them a name finds. Names
// that differ only in case sit next to each other in that order, so either way of
// comparing is one search.
template <typename Item>
Item* FindByName(const std::vector<std::unique_ptr<Item>>& items, const wxString& name, bool exactCase)
{
    size_t low = 0;
    size_t high = items.size();
    while (low < high)
    {
        const size_t middle = (low + high) / 2;
        const wxString& there = items[middle]->name;
        int order = there.CmpNoCase(name);
        if (order == 0 && exactCase)
            order = there.compare(name);
        if (order > 0)
            high = middle;
        else if (order < 0)
            low = middle + 1;
        else
            return items[middle].get();
    }
    return nullptr;
}

// The top-level groups whose members are named by account keys.
inline bool HoldsAccountKeys(const wxString& topLevelName)
{
    return topLevelName.CmpNoCase(wxT("accounts")) == 0 || topLevelName.CmpNoCase(wxT("ignored")) == 0;
}

template <typename Item>
Item& InsertSorted(std::vector<std::unique_ptr<Item>>& items, std::unique_ptr<Item> item)
{
    const wxString name = item->name;
    const auto at = std::upper_bound(items.begin(), items.end(), name,
                                     [](const wxString& n, const std::unique_ptr<Item>& i) { return NameBefore(n, i->name); });
    return **items.insert(at, std::move(item));
}
} // namespace settings_tree

struct SettingsStore::Group
{
    Group() = default;
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;
    // A hand-made header may nest groups hundreds of thousands deep: each subgroup is
    // emptied before it goes, so no destructor runs inside another.
    ~Group()
    {
        std::vector<std::unique_ptr<Group>> doomed = std::move(groups);
        while (!doomed.empty())
        {
            std::unique_ptr<Group> last = std::move(doomed.back());
            doomed.pop_back();
            for (auto& child : last->groups)
                doomed.push_back(std::move(child));
            last->groups.clear();
        }
    }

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

    Entry* FindEntry(const wxString& n) const { return settings_tree::FindByName(entries, n, exactCase); }
    Group* FindGroup(const wxString& n) const { return settings_tree::FindByName(groups, n, exactCase); }

    // A new member, sorted in among the others.
    Entry& AddEntry(const wxString& n, size_t lineNumber = 0)
    {
        return settings_tree::InsertSorted(entries, NewEntry(n, lineNumber));
    }
    Group& AddGroup(const wxString& n) { return settings_tree::InsertSorted(groups, NewGroup(n)); }

    // A member of this group that is in none of its lists yet.
    std::unique_ptr<Entry> NewEntry(const wxString& n, size_t lineNumber)
    {
        auto entry = std::make_unique<Entry>();
        entry->group = this;
        entry->name = n;
        entry->lineNumber = lineNumber;
        entry->immutable = !n.empty() && n[0] == wxCONFIG_IMMUTABLE_PREFIX;
        if (entry->immutable)
            entry->name.erase(0, 1);
        return entry;
    }

    std::unique_ptr<Group> NewGroup(const wxString& n)
    {
        auto group = std::make_unique<Group>();
        group->parent = this;
        group->name = n;
        group->exactCase = parent == nullptr && settings_tree::HoldsAccountKeys(n);
        return group;
    }

    bool IsEmpty() const { return entries.empty() && groups.empty(); }

    wxString FullName() const
    {
        std::vector<const Group*> chain;
        for (const Group* group = this; group->parent != nullptr; group = group->parent)
            chain.push_back(group);
        wxString full;
        for (auto group = chain.rbegin(); group != chain.rend(); ++group)
            full << wxCONFIG_PATH_SEPARATOR << (*group)->name;
        return full;
    }
};
