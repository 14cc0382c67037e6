// The main configuration: the toolkit's INI format with exact-case names.
//
// Account keys are Base64 with both letter cases, and they name groups ("accounts/")
// and entries ("ignored/"). The toolkit's file configuration compares names without
// regard to case in this build, so "Ym9i" (bob) and "Ym9I" (boH) would be one account.
// This store reads and writes the very same file layout (the line list is kept as read:
// comments, unknown entries, escapes and their order; new lines go where the toolkit
// would put them). The members of "accounts" and "ignored" are found only by their
// exact spelling; every other name still ignores letter case, so a hand-written
// "[Layout]" reads as before. Lists of groups and entries come in the toolkit's order
// (letter case ignored, exact case breaking ties). Reads never create a group.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/confbase.h>

class SettingsStore : public wxConfigBase
{
public:
    SettingsStore();
    ~SettingsStore() override;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Replaces the contents by the file's text (already decoded). The messages about a
    // damaged file name it as given, as the toolkit names a file it reads.
    void Parse(const wxString& text, const wxString& fileName = wxString());
    // Decodes UTF-8 strictly; false (and an empty store) when the bytes are not UTF-8.
    // A leading byte-order mark is no part of the first line.
    bool ParseUtf8(const std::string& bytes, const wxString& fileName = wxString());
    // The whole file as it would be saved, in UTF-8, every line ending in "\n", after
    // the byte-order mark the file was read with, if any.
    std::string SaveUtf8() const;

    void SetPath(const wxString& path) override;
    const wxString& GetPath() const override { return m_path; }

    bool GetFirstGroup(wxString& name, long& index) const override;
    bool GetNextGroup(wxString& name, long& index) const override;
    bool GetFirstEntry(wxString& name, long& index) const override;
    bool GetNextEntry(wxString& name, long& index) const override;
    size_t GetNumberOfEntries(bool recursive = false) const override;
    size_t GetNumberOfGroups(bool recursive = false) const override;

    bool HasGroup(const wxString& name) const override;
    bool HasEntry(const wxString& name) const override;

    bool Flush(bool) override { return true; }
    bool RenameEntry(const wxString& oldName, const wxString& newName) override;
    bool RenameGroup(const wxString& oldName, const wxString& newName) override;
    bool DeleteEntry(const wxString& key, bool deleteGroupIfEmpty = true) override;
    bool DeleteGroup(const wxString& key) override;
    bool DeleteAll() override;

    struct Line;
    struct Entry;
    struct Group;

protected:
    bool DoReadString(const wxString& key, wxString* value) const override;
    bool DoReadLong(const wxString& key, long* value) const override;
    bool DoReadBinary(const wxString& key, wxMemoryBuffer* buffer) const override;
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;
    bool DoWriteBinary(const wxString& key, const wxMemoryBuffer& buffer) override;

private:
    // The group the current path names, or nothing when it does not exist.
    Group* CurrentGroup() const;
    // The same, creating the missing groups (only ever for a write).
    Group& CurrentGroupForWrite();
    Group* FindPath(const wxArrayString& parts) const;

    Line* AppendLine(const wxString& text);
    Line* InsertLine(const wxString& text, Line* after);
    void RemoveLine(Line* line);
    void Clear();

    Line* GroupLine(Group& group);
    Line* LastGroupLine(Group& group);
    Line* LastEntryLine(Group& group);
    void SetLastEntry(Group& group, Entry* entry);
    void SetEntryValue(Entry& entry, const wxString& value);
    bool RemoveEntry(Group& group, const wxString& name);
    bool RemoveSubgroup(Group& group, Group* child);
    void RewriteGroupLines(Group& group);

    std::unique_ptr<Group> m_root;
    Line* m_head = nullptr;
    Line* m_tail = nullptr;
    wxString m_path;
    wxArrayString m_pathParts;
    bool m_byteOrderMark = false;
};
