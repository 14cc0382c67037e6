#include "platform/whole_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>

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
// Past a file size limit (ulimit -f) the kernel both fails the write and raises
// SIGXFSZ, whose default ends the program with the temporary file still in the
// folder. Held off on this thread, the write fails with EFBIG like a full disk; the
// signal our own writes left pending is taken back before the mask is restored.
class FileSizeSignalHeldOff
{
public:
    FileSizeSignalHeldOff()
    {
        sigemptyset(&m_signal);
        sigaddset(&m_signal, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &m_signal, &m_previous);
    }
    ~FileSizeSignalHeldOff()
    {
        if (!sigismember(&m_previous, SIGXFSZ))
        {
            const timespec now{0, 0};
            while (sigtimedwait(&m_signal, nullptr, &now) == SIGXFSZ)
            {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    FileSizeSignalHeldOff(const FileSizeSignalHeldOff&) = delete;
    FileSizeSignalHeldOff& operator=(const FileSizeSignalHeldOff&) = delete;

private:
    sigset_t m_signal;
    sigset_t m_previous;
};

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

// The file a save goes to: through a symbolic link the file it points to, as writing
// in place would. A link that leads nowhere gives false: replacing it by a file would
// lose where the user meant the settings to live.
bool SaveTarget(const std::string& path, std::string& target)
{
    if (char* real = realpath(path.c_str(), nullptr))
    {
        target = real;
        std::free(real);
        return true;
    }
    struct stat link;
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return false;
    target = path;
    return true;
}

// Every byte on the disk, then the descriptor closed; false when any of it failed.
bool WriteAndClose(int fd, const std::string& bytes)
{
    const bool whole = WriteAll(fd, bytes) && fsync(fd) == 0;
    return close(fd) == 0 && whole;
}

bool WriteInPlace(int fd, const std::string& bytes)
{
    if (ftruncate(fd, 0) != 0)
    {
        close(fd);
        return false;
    }
    return WriteAndClose(fd, bytes);
}

// So that the rename itself survives a power cut, not only the new file's contents.
void SyncFolder(const std::string& file)
{
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)fsync(fd);
    close(fd);
}
} // namespace

bool ReplaceWholeFile(const std::string& path, const std::string& bytes)
{
    const FileSizeSignalHeldOff heldOff;
    std::string target;
    if (!SaveTarget(path, target))
        return false;

    // Opening the file for writing asks the system itself whether the user may write it
    // (permission bits, ACLs, a read-only mount): a file a plain write could not open
    // must not be replaced by a rename either. A FIFO without a reader fails at once.
    struct stat status;
    const int existing = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (existing < 0 && errno != ENOENT)
        return false;
    if (existing >= 0 && (fstat(existing, &status) != 0 || !S_ISREG(status.st_mode)))
    {
        close(existing);
        return false;
    }
    const mode_t mode = existing >= 0 ? status.st_mode & 07777 : NewFileMode();

    // A rename makes a new file: other hard links would keep the old contents, and the
    // new one would belong to us rather than the file's owner.
    const bool keepTheFile = existing >= 0 && (status.st_nlink > 1 || status.st_uid != geteuid());
    if (keepTheFile)
        return WriteInPlace(existing, bytes);

    std::string temporary = target + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return existing >= 0 && WriteInPlace(existing, bytes);

    struct stat made;
    if (existing >= 0 && fstat(fd, &made) == 0 && made.st_gid != status.st_gid &&
        fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0)
    {
        // A group we are no member of would be lost with the rename.
        close(fd);
        unlink(temporary.c_str());
        return WriteInPlace(existing, bytes);
    }
    if (existing >= 0)
        close(existing);

    // A file system without permission bits still takes the contents.
    (void)fchmod(fd, mode);
    if (WriteAndClose(fd, bytes) && rename(temporary.c_str(), target.c_str()) == 0)
    {
        SyncFolder(target);
        return true;
    }
    unlink(temporary.c_str());
    return false;
}
