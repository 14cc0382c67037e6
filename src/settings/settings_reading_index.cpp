#include "settings/settings_reading_index.h"

#include <algorithm>
#include <cstdint>
#include <cwctype>

#include "text/log_utf8.h"

namespace settings_tree
{
namespace
{
// The toolkit's comparison that ignores letter case lowers the characters of both names
// with towlower, one by one, so two names compare without regard to case as their
// lowered forms compare.
void AppendName(std::pmr::string& to, const wxString& name, bool lowered)
{
    to.reserve(name.length());
    for (const wxUniChar c : name)
    {
        const wxUint32 code = c.GetValue();
        AppendUtf8(to, lowered ? static_cast<wxUint32>(std::towlower(static_cast<std::wint_t>(code))) : code);
    }
}
} // namespace

ReadingIndex::Group& ReadingIndex::FindOrAddGroup(Group& parent, const wxString& name)
{
    const auto found = m_groups.find(KeyOf(parent, name, std::pmr::new_delete_resource()));
    if (found != m_groups.end())
        return *found->second;
    return *m_groups.emplace(KeyOf(parent, name, &m_arena), parent.NewGroup(name)).first->second;
}

ReadingIndex::Entry* ReadingIndex::FindEntry(const Group& parent, const wxString& name) const
{
    const auto found = m_entries.find(KeyOf(parent, name, std::pmr::new_delete_resource()));
    if (found == m_entries.end())
        return nullptr;
    Entry* newest = found->second.get();
    const auto older = m_older.empty() ? m_older.end() : m_older.find(newest);
    if (older == m_older.end())
        return newest;
    // The toolkit's bisection over the group's sorted list, which stops at the first of
    // the equal names it meets: where that is depends on how many names come before
    // them and how many there are in all.
    const Order& order = m_orders.at(&parent);
    const size_t before = order.order_of_key(Place{&found->first, SIZE_MAX});
    const size_t equal = older->second.size() + 1;
    size_t low = 0;
    size_t high = order.size();
    for (;;)
    {
        const size_t middle = (low + high) / 2;
        if (middle < before)
            low = middle + 1;
        else if (middle >= before + equal)
            high = middle;
        else if (middle == before)
            return newest;
        else
            return older->second[before + equal - 1 - middle].get();
    }
}

ReadingIndex::Entry& ReadingIndex::AddEntry(Group& parent, const wxString& name, size_t lineNumber)
{
    std::unique_ptr<Entry> entry = parent.NewEntry(name, lineNumber);
    Entry& added = *entry;
    const auto [at, made] = m_entries.try_emplace(KeyOf(parent, entry->name, &m_arena));
    if (!made)
    {
        if (m_older.empty())
            StartCounting();
        // The list of the older ones moves to the new newest.
        Older older;
        if (const auto had = m_older.find(at->second.get()); had != m_older.end())
        {
            older = std::move(had->second);
            m_older.erase(had);
        }
        older.push_back(std::move(at->second));
        m_older.emplace(&added, std::move(older));
    }
    at->second = std::move(entry);
    if (!m_older.empty())
        m_orders[&parent].insert(Place{&at->first, lineNumber});
    return added;
}

void ReadingIndex::StartCounting()
{
    for (const auto& [key, entry] : m_entries)
        m_orders[key.parent].insert(Place{&key, entry->lineNumber});
}

void ReadingIndex::MoveIntoTree()
{
    // The counts point into the keys, which move now.
    m_orders.clear();
    for (Item<std::unique_ptr<Group>>& item : Sorted(m_groups))
        item.second->parent->groups.push_back(std::move(item.second));
    for (Item<std::unique_ptr<Entry>>& item : Sorted(m_entries))
    {
        std::vector<std::unique_ptr<Entry>>& entries = item.second->group->entries;
        const auto older = m_older.empty() ? m_older.end() : m_older.find(item.second.get());
        entries.push_back(std::move(item.second));
        if (older != m_older.end())
            for (auto next = older->second.rbegin(); next != older->second.rend(); ++next)
                entries.push_back(std::move(*next));
    }
    m_older.clear();
}

bool ReadingIndex::Key::operator<(const Key& other) const
{
    if (parent != other.parent)
        return std::less<const Group*>()(parent, other.parent);
    const int byLowered = lowered.compare(other.lowered);
    return byLowered != 0 ? byLowered < 0 : exact < other.exact;
}

size_t ReadingIndex::KeyHash::operator()(const Key& key) const
{
    // Every variant of a name's letter case lowers alike; where case counts, the exact
    // name is what tells them apart.
    const std::pmr::string& name = key.parent->exactCase ? key.exact : key.lowered;
    std::uint64_t hash = 0;
    crypto_shorthash(reinterpret_cast<unsigned char*>(&hash), reinterpret_cast<const unsigned char*>(name.data()),
                     name.size(), secret.data());
    return static_cast<size_t>(hash ^ std::hash<const Group*>()(key.parent));
}

ReadingIndex::KeyHash ReadingIndex::KeyHash::Fresh()
{
    KeyHash fresh;
    // Without the library, a fixed key: slower at worst, never wrong.
    if (sodium_init() >= 0)
        crypto_shorthash_keygen(fresh.secret.data());
    return fresh;
}

ReadingIndex::Key ReadingIndex::KeyOf(const Group& parent, const wxString& name, std::pmr::memory_resource* memory)
{
    Key key{&parent, std::pmr::string(memory), std::pmr::string(memory)};
    AppendName(key.lowered, name, true);
    if (parent.exactCase)
        AppendName(key.exact, name, false);
    return key;
}

// The members with their keys side by side in one array, by parent and then in order:
// the sort moves through that array alone, whatever order the file had.
template <typename Value>
std::vector<ReadingIndex::Item<Value>> ReadingIndex::Sorted(Map<Value>& members)
{
    std::vector<Item<Value>> items;
    items.reserve(members.size());
    while (!members.empty())
    {
        auto node = members.extract(members.begin());
        items.emplace_back(std::move(node.key()), std::move(node.mapped()));
    }
    std::sort(items.begin(), items.end(), [](const Item<Value>& a, const Item<Value>& b) { return a.first < b.first; });
    return items;
}
} // namespace settings_tree
