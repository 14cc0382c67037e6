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
    const Entries& named = found->second;
    if (named.older.empty())
        return named.newest.get();
    // The toolkit's bisection over the group's sorted list, which stops at the first of
    // the equal names it meets: where that is depends on how many names come before
    // them and how many there are in all.
    const Order& order = m_orders.at(&parent);
    const size_t before = order.order_of_key(Place{&found->first, SIZE_MAX});
    const size_t equal = named.Count();
    size_t low = 0;
    size_t high = order.size();
    for (;;)
    {
        const size_t middle = (low + high) / 2;
        if (middle < before)
            low = middle + 1;
        else if (middle >= before + equal)
            high = middle;
        else
            return named.NthNewest(middle - before);
    }
}

ReadingIndex::Entry& ReadingIndex::AddEntry(Group& parent, const wxString& name, size_t lineNumber)
{
    std::unique_ptr<Entry> entry = parent.NewEntry(name, lineNumber);
    Entry& added = *entry;
    auto [at, made] = m_entries.try_emplace(KeyOf(parent, entry->name, &m_arena));
    Entries& named = at->second;
    if (!made)
    {
        named.older.push_back(std::move(named.newest));
        if (!m_counting)
            StartCounting();
    }
    named.newest = std::move(entry);
    if (m_counting)
        m_orders[&parent].insert(Place{&at->first, lineNumber});
    return added;
}

void ReadingIndex::StartCounting()
{
    m_counting = true;
    for (const auto& [key, named] : m_entries)
    {
        Order& order = m_orders[key.parent];
        for (size_t n = 0; n < named.Count(); ++n)
            if (const Entry* entry = named.NthNewest(n))
                order.insert(Place{&key, entry->lineNumber});
    }
}

void ReadingIndex::MoveIntoTree()
{
    // The counts point into the keys, which move now.
    m_orders.clear();
    for (Item<std::unique_ptr<Group>>& item : Sorted(m_groups))
        item.second->parent->groups.push_back(std::move(item.second));
    for (Item<Entries>& item : Sorted(m_entries))
    {
        Entries& named = item.second;
        std::vector<std::unique_ptr<Entry>>& entries = named.newest->group->entries;
        entries.push_back(std::move(named.newest));
        for (auto older = named.older.rbegin(); older != named.older.rend(); ++older)
            entries.push_back(std::move(*older));
    }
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
