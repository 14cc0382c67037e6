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
// The toolkit's words report open and read errors.
FileRead ReadWholeFile(const std::string& path, std::string& bytes);

// Saves the bytes as the file at path (through a symbolic link, as the file it points
// to, unless another user planted the link in a shared folder: then nothing is saved).
// Normally they go into a new file in the same folder, with the old one's group,
// permission bits, access list and extended attributes, which is renamed over the old
// one only when every byte reached the disk; a file made for the first time gets what
// a plain create gives it. Where a rename would undo what the user set up (a file with
// more links than one, a file of another owner, a group, access list or attribute the
// new file cannot have), no new file can be made in the folder (EACCES, EPERM), or the
// file cannot be renamed over (a mount point of its own, an append-only folder), or the
// disk has no inode or the quota no room for a new file, the file is written in place
// instead, and only once the limits and the disk have room for the whole of it.
// Nothing is written over a file the user may not write, nor over anything that is no
// regular file; a dangling symbolic link stays as it is. On any failure (a full disk,
// a quota, a file size limit) the result is false, the old file is left whole with the
// room it took, and no new file is left; a file size limit fails the save instead of
// ending the program. A btrfs quota group's limit is the one no check sees: a save in
// place past it can still leave the file part new.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);
