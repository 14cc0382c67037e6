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
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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
    // entry; a name with that mark is looked up as it stands, and so never found.
    Entry* FindEntry(const Group& parent, const wxString& name) const;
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
    template <typename Member>
    using Map = std::pmr::unordered_map<Key, std::unique_ptr<Member>, KeyHash>;
    template <typename Member>
    using Item = std::pair<Key, std::unique_ptr<Member>>;

    // A key to keep comes from the arena, one only looked up from the heap.
    static Key KeyOf(const Group& parent, const wxString& name, std::pmr::memory_resource* memory);
    template <typename Member>
    static std::vector<Item<Member>> Sorted(Map<Member>& members);

    // The keys come from one growing arena, in the order they are made, and go all at
    // once: freed one by one they cost as much again.
    std::pmr::monotonic_buffer_resource m_arena;
    Map<Group> m_groups{0, KeyHash::Fresh(), std::equal_to<Key>(), &m_arena};
    Map<Entry> m_entries{0, KeyHash::Fresh(), std::equal_to<Key>(), &m_arena};
};
} // namespace settings_tree
