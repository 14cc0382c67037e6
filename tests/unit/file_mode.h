// The permission bits of a file, for the tests that check what the program creates.
#pragma once

#include <filesystem>

#include <sys/stat.h>

inline unsigned ModeOf(const std::filesystem::path& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}
