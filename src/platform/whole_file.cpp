#include "platform/whole_file.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/file.h>

FileRead ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
    if (!S_ISREG(status.st_mode))
        return FileRead::Unreadable;

    wxFile file;
    if (!file.Open(path, wxFile::read))
        return FileRead::Unreadable;
    char chunk[65536];
    for (;;)
    {
        const ssize_t got = file.Read(chunk, sizeof chunk);
        if (got == wxInvalidOffset)
            return FileRead::Unreadable;
        if (got == 0)
            return FileRead::Read;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

namespace
{
bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

bool ReplaceWholeFile(const std::string& path, const std::string& bytes)
{
    // Through a symbolic link the file itself is replaced, as writing in place would.
    std::string target = path;
    if (char* real = realpath(path.c_str(), nullptr))
    {
        target = real;
        std::free(real);
    }
    struct stat status;
    const mode_t mode = stat(target.c_str(), &status) == 0 ? status.st_mode & 07777 : NewFileMode();

    std::string temporary = target + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // A file system without permission bits still takes the contents.
    (void)fchmod(fd, mode);
    bool whole = WriteAll(fd, bytes) && fsync(fd) == 0;
    whole = close(fd) == 0 && whole;
    if (whole && rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}
