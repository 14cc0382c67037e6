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
// FIFO cannot block the caller). The toolkit reports open and read errors itself.
FileRead ReadWholeFile(const std::string& path, std::string& bytes);

// Saves the bytes as the file at path (through a symbolic link, as the file it points
// to). Normally they go into a new file in the same folder, which is renamed over the
// old one, with its permission bits, only when every byte reached the disk. Where a
// rename would undo what the user set up (a file with more links than one, a file of
// another owner or group) or no new file can be made in the folder, the file is
// written in place instead, as a plain write would. Nothing is written over a file the
// user may not write, nor over anything that is no regular file; a dangling symbolic
// link stays as it is. On any failure the result is false and no new file is left;
// a file size limit fails the save like a full disk instead of ending the program.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);
