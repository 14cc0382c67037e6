// Finding a file's groups and entries while it is read.
//
// While a file is read, its groups and entries are found through this index, which
// holds them until the reading is done and then hands each group its lists in order,
// sorted once. Kept sorted as each name came, a file not in order moved half a list for
// every new name, and a hundred thousand shuffled groups took seconds; a search tree
// instead still strayed through memory at every step for a shuffled file. The hash is
// keyed afresh for each reading, so that no file can be made whose names all fall
// together. A name is found as the sorted lists find it: exactly under "accounts" and
// "ignored", elsewhere with letter case ignored.
//
// An immutable entry ("!name") is kept under its name without the mark, and where an
// entry of that name was there already, both stay, as the toolkit keeps them; a later
// line of that name then finds whichever of them the toolkit's search of its sorted
// list meets first. That depends on where the name stands in its group, so a group
// that holds a name twice has its names counted in order from then on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <sodium.h>

#include <wx/string.h>

#include "settings/settings_store_tree.h"

namespace settings_tree
{
class ReadingIndex
{
public:
    using Group = SettingsStore::Group;
    using Entry = SettingsStore::Entry;

    Group& FindOrAddGroup(Group& parent, const wxString& name);
    // The entry is kept under its name as stored, without the mark of an immutable
    // entry; a name with that mark is looked up as it stands. Of two entries of one
    // name, the one the toolkit would find.
    Entry* FindEntry(const Group& parent, const wxString& name) const;
    // A new entry, also where one of that name exists (its line numbers must grow).
    Entry& AddEntry(Group& parent, const wxString& name, size_t lineNumber);

    // Every group's lists, in the order the store keeps them.
    void MoveIntoTree();

private:
    // A name lowered, and where two names lower alike (only ever in a group that tells
    // letter case apart) exactly too; the store orders names so. Both are in UTF-8,
    // whose bytes sort as the characters do: most names then fit in the string itself.
    struct Key
    {
        const Group* parent;
        std::pmr::string lowered;
        std::pmr::string exact; // empty where letter case is ignored

        bool operator==(const Key& other) const
        {
            return parent == other.parent && lowered == other.lowered && exact == other.exact;
        }
        bool operator<(const Key& other) const;
    };
    struct KeyHash
    {
        std::array<unsigned char, crypto_shorthash_KEYBYTES> secret{};

        size_t operator()(const Key& key) const;
        static KeyHash Fresh();
    };
    // The entries a name had before its newest, the oldest first; the newest comes
    // first in the toolkit's list.
    using Older = std::vector<std::unique_ptr<Entry>>;
    template <typename Value>
    using Map = std::pmr::unordered_map<Key, Value, KeyHash>;
    template <typename Value>
    using Item = std::pair<Key, Value>;

    // A group's entries in the toolkit's order, counted: by name, then the newest first.
    struct Place
    {
        const Key* key;
        size_t line;
    };
    struct PlaceBefore
    {
        bool operator()(const Place& a, const Place& b) const
        {
            if (*a.key < *b.key)
                return true;
            return !(*b.key < *a.key) && a.line > b.line;
        }
    };
    using Order = __gnu_pbds::tree<Place, __gnu_pbds::null_type, PlaceBefore, __gnu_pbds::rb_tree_tag,
                                   __gnu_pbds::tree_order_statistics_node_update>;

    // A key to keep comes from the arena, one only looked up from the heap.
    static Key KeyOf(const Group& parent, const wxString& name, std::pmr::memory_resource* memory);
    template <typename Value>
    static std::vector<Item<Value>> Sorted(Map<Value>& members);
    // From the first name found twice on, every group's entries are counted in order.
    void StartCounting();

    // The keys come from one growing arena, in the order they are made, and go all at
    // once: freed one by one they cost as much again.
    std::pmr::monotonic_buffer_resource m_arena;
    Map<std::unique_ptr<Group>> m_groups{0, KeyHash::Fresh(), std::equal_to<Key>(), &m_arena};
    Map<std::unique_ptr<Entry>> m_entries{0, KeyHash::Fresh(), std::equal_to<Key>(), &m_arena};
    // Only for names found twice, by their newest entry, so that every other name costs
    // what it did.
    std::unordered_map<const Entry*, Older> m_older;
    std::unordered_map<const Group*, Order> m_orders;
};
} // namespace settings_tree
