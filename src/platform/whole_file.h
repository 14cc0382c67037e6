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

// Writes the bytes into a new file in the same folder and renames it over the path
// (over the file a symbolic link points to) only when every byte reached the disk,
// with the old file's permission bits. On any failure the old file stays as it was,
// the new one is removed, and the result is false.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);
