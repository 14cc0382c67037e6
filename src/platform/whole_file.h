// Reading a file whole, and replacing one only once its new contents are written whole.
#pragma once

#include <string>

enum class FileRead
{
    Missing,    // nothing of that name exists
    Read,       // the bytes are the whole file
    Unreadable  // something of that name exists but is no file that could be read
};

// A directory, FIFO or device of that name is unreadable (and is never opened, so a
// FIFO cannot block the caller), and so is a symbolic link that another user planted
// in a shared folder such as /tmp (see link_walk.h), whether or not it leads anywhere.
// So is a file of another user's in such a folder (one that belongs neither to this
// user nor to the folder's owner). The toolkit's words report open and read errors.
FileRead ReadWholeFile(const std::string& path, std::string& bytes);

// The same, except that where nothing has the name, an empty file is made under it
// (read, it holds nothing), never through a link: one planted there after the walk
// makes the create fail, and whatever took the name by then is read as ReadWholeFile
// reads it. A create that fails otherwise is reported as the toolkit's own is, and
// the file counts as missing.
FileRead ReadOrCreateWholeFile(const std::string& path, std::string& bytes);

// Saves the bytes as the file at path (through a symbolic link, as the file it points
// to, unless another user planted the link in a shared folder: then nothing is saved,
// as nothing is into a file of another user's there).
// Normally they go into a new file in the same folder, with the old one's group,
// permission bits, access list and extended attributes, which is renamed over the old
// one only when every byte reached the disk; a file made for the first time gets what
// a plain create gives it. Where a rename would undo what the user set up (a file with
// more links than one, a file of another owner, a group, access list or attribute the
// new file cannot have), no new file can be made in the folder (EACCES, EPERM), or the
// file cannot be renamed over (a mount point of its own, an append-only folder), or the
// disk has no inode or the quota no room for a new file, the file is written in place
// instead, and only once the limits and the disk have room for the whole of it.
// In a shared folder, though, a file of the user's with more links than one is only
// ever saved by the rename (anyone could have made the name a link to a file of the
// user's elsewhere), or not at all.
// Nothing is written over a file the user may not write, nor over anything that is no
// regular file; a dangling symbolic link stays as it is. On any failure (a full disk,
// a quota, a file size limit) the result is false, the old file is left whole with the
// room it took, and no new file is left; a file size limit fails the save instead of
// ending the program. A btrfs quota group's limit is the one no check sees: a save in
// place past it can still leave the file part new. A failure is reported as one error
// in the toolkit's words for a file it could not write, naming path and the system's
// reason (a full disk's where the free count refused the save).
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);
