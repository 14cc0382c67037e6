#include "platform/whole_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/resource.h>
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

// Every byte at the offset, however the system splits the write.
bool WriteAllAt(int fd, const char* data, size_t size, off_t offset)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t wrote = pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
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
    const bool whole = WriteAllAt(fd, bytes.data(), bytes.size(), 0) && fsync(fd) == 0;
    return close(fd) == 0 && whole;
}

// Makes sure the new contents fit before a byte of the old ones changes: within the
// file size limit, and with room for them on the disk. The room is reserved past the
// file's end without moving the end, so the file still reads as before.
bool ReserveRoom(int fd, off_t oldSize, const std::string& bytes)
{
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes.size() > limit.rlim_cur)
        return false;
    const off_t size = static_cast<off_t>(bytes.size());
    if (size == 0)
        return true;
    int reserved;
    do
        reserved = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
    while (reserved != 0 && errno == EINTR);
    if (reserved == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // A file system that cannot reserve (ext3, NFS before 4.2, many FUSE ones) needs new
    // blocks only past the old end: that part, written first, fails on a full disk
    // before an old byte has changed, and is taken back then.
    if (size <= oldSize || WriteAllAt(fd, bytes.data() + oldSize, static_cast<size_t>(size - oldSize), oldSize))
        return true;
    (void)ftruncate(fd, oldSize);
    return false;
}

// Writing in place keeps the file itself (its links, owner, group, access list), at a
// price a rename does not pay: a save killed in the middle of its write leaves the
// file part new, part old; one killed between the write and the cut of a shorter
// save leaves the new contents followed by the old end; and where the disk cannot
// reserve room, one killed between the new end and the rest leaves the old contents
// followed by the new end. Whatever else could fail is checked before that one write,
// so a full disk, a quota or a size limit leave the old file whole, except on a
// copy-on-write file system (btrfs, ZFS), where overwriting a block needs a new one
// that no reservation holds.
bool WriteInPlace(int fd, const std::string& bytes)
{
    struct stat status;
    const off_t size = static_cast<off_t>(bytes.size());
    const bool whole = fstat(fd, &status) == 0 && ReserveRoom(fd, status.st_size, bytes) &&
                       WriteAllAt(fd, bytes.data(), bytes.size(), 0) &&
                       (size >= status.st_size || ftruncate(fd, size) == 0) && fsync(fd) == 0;
    return close(fd) == 0 && whole;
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

// A new file next to the target, made with the given permission bits. mkostemp makes
// every file 0600; a settings file made for the first time must get what a plain
// create gives it (the umask, or the folder's default access list), which only the
// system applies, so the name is drawn here and the file made exclusively.
int CreateTemporary(const std::string& target, mode_t mode, std::string& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> letter(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = target + ".";
        for (int n = 0; n < 6; ++n)
            name += letters[letter(random)];
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// A file that is a mount point of its own (a single file bound into a container or
// sandbox) cannot be renamed over, and the folder around it may be read-only or full
// while the file itself can still be written.
bool MountedOnItsOwn(int fd)
{
    struct statx info;
    return statx(fd, "", AT_EMPTY_PATH, 0, &info) == 0 && (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
           (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

enum class Saved
{
    Yes,
    No,
    InPlace // the new file could not be what the old one was: write into the old one
};

// What a failure to give the new file the old one's group, access list or extended
// attributes leads to: only a full disk or quota fails the save, as writing in place
// could not get further; anything else is a set-up a rename cannot keep.
Saved KeepingFailed()
{
    return errno == ENOSPC || errno == EDQUOT ? Saved::No : Saved::InPlace;
}

// The new file gets the old one's group, access list, extended attributes and
// permission bits, in an order that never lets it be more open than the old one.
Saved TakeOver(int fd, const std::string& temporary, int existing, const std::string& target,
               const struct stat& status)
{
    struct stat made;
    if (fstat(fd, &made) != 0)
        return Saved::No;
    if (made.st_gid != status.st_gid && fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0)
        return KeepingFailed();
    // A file system without access lists has none to copy.
    if (acl_t list = acl_get_fd(existing))
    {
        const int set = acl_set_fd(fd, list);
        const int error = errno;
        acl_free(list);
        errno = error;
        if (set != 0 && errno != ENOTSUP && errno != ENOSYS)
            return KeepingFailed();
    }
    else if (errno != ENOTSUP && errno != ENOSYS)
        return KeepingFailed();
    // Every other attribute; libattr's own rules leave the access lists to libacl.
    if (attr_copy_fd(target.c_str(), existing, temporary.c_str(), fd, nullptr, nullptr) != 0)
        return KeepingFailed();
    // With an access list the group bits are its mask, which the list already set. A
    // file system without permission bits still takes the contents.
    (void)fchmod(fd, status.st_mode & 07777);
    return Saved::Yes;
}

// Saves by writing a new file and renaming it over the old one, if any.
Saved SaveByRename(const std::string& target, int existing, const struct stat& status, const std::string& bytes)
{
    std::string temporary;
    const int fd = CreateTemporary(target, existing >= 0 ? 0600 : 0666, temporary);
    if (fd < 0)
        return existing >= 0 && (errno == EACCES || errno == EPERM || errno == EROFS) ? Saved::InPlace : Saved::No;
    if (existing >= 0)
    {
        const Saved taken = TakeOver(fd, temporary, existing, target, status);
        if (taken != Saved::Yes)
        {
            close(fd);
            unlink(temporary.c_str());
            return taken;
        }
    }
    if (!WriteAndClose(fd, bytes))
    {
        unlink(temporary.c_str());
        return Saved::No;
    }
    if (rename(temporary.c_str(), target.c_str()) == 0)
    {
        SyncFolder(target);
        return Saved::Yes;
    }
    // A mount point of its own that the system could not tell as one.
    const int error = errno;
    unlink(temporary.c_str());
    return existing >= 0 && (error == EBUSY || error == EXDEV) ? Saved::InPlace : Saved::No;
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
    struct stat status{};
    const int existing = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (existing < 0 && errno != ENOENT)
        return false;
    if (existing >= 0 && (fstat(existing, &status) != 0 || !S_ISREG(status.st_mode)))
    {
        close(existing);
        return false;
    }

    // A rename makes a new file: other hard links would keep the old contents, and the
    // new one would belong to us rather than the file's owner.
    Saved saved = Saved::InPlace;
    if (existing < 0 || (status.st_nlink == 1 && status.st_uid == geteuid() && !MountedOnItsOwn(existing)))
        saved = SaveByRename(target, existing, status, bytes);
    if (saved == Saved::InPlace)
        return WriteInPlace(existing, bytes);
    if (existing >= 0)
        close(existing);
    return saved == Saved::Yes;
}
