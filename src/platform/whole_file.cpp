#include "platform/whole_file.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <random>

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <wx/file.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "platform/link_walk.h"

namespace
{
// The file the walk came to, read whole.
FileRead ReadWalkedFile(const std::string& path, int folder, const std::string& name, std::string& bytes)
{
    struct stat status;
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
        return FileRead::Unreadable;

    // Not blocking, should a FIFO have taken the name since.
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
    {
        // The toolkit's own words, as its own open would have said them.
        wxLogSysError(_("can't open file '%s'"), path);
        return FileRead::Unreadable;
    }
    wxFile file(fd);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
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
} // namespace

FileRead ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    Descriptor folder;
    std::string name;
    switch (WalkToFile(path, folder, name))
    {
    case Walked::Missing:
    case Walked::Dangling:
        return FileRead::Missing;
    case Walked::Unusable:
        return FileRead::Unreadable;
    case Walked::Exists:
        break;
    }
    return ReadWalkedFile(path, folder.Get(), name, bytes);
}

FileRead ReadOrCreateWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    Descriptor folder;
    std::string name;
    const Walked walked = WalkToFile(path, folder, name);
    if (walked == Walked::Unusable)
        return FileRead::Unreadable;
    if (walked == Walked::Exists)
        return ReadWalkedFile(path, folder.Get(), name, bytes);
    // Made only where nothing has the name, and never through a link: one planted
    // there since the walk fails the create instead of leading it to a file of the
    // planter's choice.
    const int made = folder ? openat(folder.Get(), name.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666)
                            : -1;
    if (made >= 0)
    {
        close(made);
        return FileRead::Read;
    }
    // Whatever took the name meanwhile is read as if it had been there at the start.
    if (folder && errno == EEXIST)
        return ReadWholeFile(path, bytes);
    // The toolkit's own words, as its own create would have said them.
    wxLogSysError(_("can't create file '%s'"), path);
    return FileRead::Missing;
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

// Cleaning up after a step that failed keeps that step's reason for the report.
template <typename Undo>
void KeepingReason(Undo undo)
{
    const int reason = errno;
    undo();
    errno = reason;
}

// Closes the descriptor; false when it or what came before failed, with the first
// failure's reason.
bool CloseAfter(int fd, bool whole)
{
    if (!whole)
    {
        KeepingReason([fd] { close(fd); });
        return false;
    }
    return close(fd) == 0;
}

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
        {
            if (wrote == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// Every byte on the disk, then the descriptor closed; false when any of it failed.
bool WriteAndClose(int fd, const std::string& bytes)
{
    return CloseAfter(fd, WriteAllAt(fd, bytes.data(), bytes.size(), 0) && fsync(fd) == 0);
}

// Whether the disk has room for the whole new contents in blocks not yet used. A
// copy-on-write file system (btrfs, ZFS) writes even a block the file has to a new
// place, and reserving room holds nothing for blocks that exist, so only the free count
// can tell before the write whether it will get through; elsewhere the whole size asks
// for more than a write in place needs, which is safe and keeps one rule everywhere.
// On ext2/3/4 the blocks kept for root are counted too: the reservation that follows
// knows whether this process may use them. A file system that keeps no count (one that
// reports no blocks at all, or cannot be asked) is not refused here. No count shows a
// limit of a btrfs quota group (nor a ZFS quota): there a write in place past it still
// fails halfway.
bool DiskHasRoom(int fd, off_t size)
{
    struct statfs disk;
    if (fstatfs(fd, &disk) != 0 || disk.f_blocks == 0)
        return true;
    const unsigned long long unit = disk.f_frsize > 0 ? disk.f_frsize : disk.f_bsize;
    const unsigned long long free = disk.f_type == EXT4_SUPER_MAGIC ? disk.f_bfree : disk.f_bavail;
    return unit == 0 || free >= (static_cast<unsigned long long>(size) + unit - 1) / unit;
}

// Makes sure the new contents fit before a byte of the old ones changes: within the
// file size limit, and with room for them on the disk. The room is reserved past the
// file's end without moving the end, so the file still reads as before. A refusal of
// the checks gives the reason the write itself would have failed with.
bool ReserveRoom(int fd, off_t oldSize, const std::string& bytes)
{
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes.size() > limit.rlim_cur)
    {
        errno = EFBIG;
        return false;
    }
    const off_t size = static_cast<off_t>(bytes.size());
    if (size == 0)
        return true;
    if (!DiskHasRoom(fd, size))
    {
        errno = ENOSPC;
        return false;
    }
    int reserved;
    do
        reserved = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
    while (reserved != 0 && errno == EINTR);
    if (reserved == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
    {
        // A reservation that failed halfway keeps what it got past the end until the
        // file is cut to its length.
        KeepingReason([&] { (void)ftruncate(fd, oldSize); });
        return false;
    }
    // A file system that cannot reserve (ext3, NFS before 4.2, many FUSE ones) needs new
    // blocks only past the old end: that part, written first, fails on a full disk
    // before an old byte has changed, and is taken back then.
    if (size <= oldSize || WriteAllAt(fd, bytes.data() + oldSize, static_cast<size_t>(size - oldSize), oldSize))
        return true;
    KeepingReason([&] { (void)ftruncate(fd, oldSize); });
    return false;
}

// Writing in place keeps the file itself (its links, owner, group, access list), at a
// price a rename does not pay: a save killed in the middle of its write leaves the
// file part new, part old; one killed between the write and the cut of a shorter
// save leaves the new contents followed by the old end; and where the disk cannot
// reserve room, one killed between the new end and the rest leaves the old contents
// followed by the new end. Whatever else could fail is checked before that one write,
// so a full disk, a quota or a size limit leave the old file whole, except for a limit
// no check can see (a btrfs quota group).
bool WriteInPlace(int fd, const std::string& bytes)
{
    struct stat status;
    const off_t size = static_cast<off_t>(bytes.size());
    bool whole = fstat(fd, &status) == 0 && ReserveRoom(fd, status.st_size, bytes);
    if (whole && !WriteAllAt(fd, bytes.data(), bytes.size(), 0))
    {
        // The room reserved past the old end goes back to the disk.
        KeepingReason([&] { (void)ftruncate(fd, status.st_size); });
        whole = false;
    }
    whole = whole && (size >= status.st_size || ftruncate(fd, size) == 0) && fsync(fd) == 0;
    return CloseAfter(fd, whole);
}

// The folder itself opened (the walk's descriptor only names it); none where it may be
// searched but not read.
Descriptor OpenFolder(int folder)
{
    return Descriptor(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// So that the rename itself survives a power cut, not only the new file's contents.
void SyncFolder(int folder)
{
    const Descriptor opened = OpenFolder(folder);
    if (opened)
        (void)fsync(opened.Get());
}

// A folder marked append-only (chattr +a) takes new names but gives none up: a new
// file made in it could be neither renamed over the old one nor removed again.
bool AppendOnly(int folder)
{
    const Descriptor opened = OpenFolder(folder);
    int flags = 0;
    return opened && ioctl(opened.Get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
}

// The first part of a temporary file's name: the target's own name, cut short where
// the random ending would take the whole past the longest name a folder holds.
std::string TemporaryStem(const std::string& name)
{
    constexpr size_t kEnding = 7; // "." and six letters
    if (name.size() + kEnding <= NAME_MAX)
        return name;
    size_t kept = NAME_MAX - kEnding;
    // Not inside a UTF-8 character: a file system that checks names would refuse it.
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    return name.substr(0, kept);
}

// A new file next to the target, made with the given permission bits. mkostemp makes
// every file 0600; a settings file made for the first time must get what a plain
// create gives it (the umask, or the folder's default access list), which only the
// system applies, so the name is drawn here and the file made exclusively.
int CreateTemporary(int folder, const std::string& target, mode_t mode, std::string& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<size_t> letter(0, sizeof letters - 2);
    const std::string stem = TemporaryStem(target) + ".";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = stem;
        for (int n = 0; n < 6; ++n)
            name += letters[letter(random)];
        const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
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
    // Every other attribute; libattr's own rules leave the access lists to libacl. The
    // names only go into its messages.
    if (attr_copy_fd(target.c_str(), existing, temporary.c_str(), fd, nullptr, nullptr) != 0)
        return KeepingFailed();
    // With an access list the group bits are its mask, which the list already set. A
    // file system without permission bits still takes the contents.
    (void)fchmod(fd, status.st_mode & 07777);
    return Saved::Yes;
}

// Saves by writing a new file in the folder and renaming it over the old one, if any.
Saved SaveByRename(int folder, const std::string& target, int existing, const struct stat& status,
                   const std::string& bytes)
{
    std::string temporary;
    const int fd = CreateTemporary(folder, target, existing >= 0 ? 0600 : 0666, temporary);
    // Where no new file can be made (no right to, or no inode or quota left), the old
    // one may still take the save: writing in place checks its room first.
    if (fd < 0)
        return existing >= 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC ||
                                 errno == EDQUOT)
                   ? Saved::InPlace
                   : Saved::No;
    if (existing >= 0)
    {
        const Saved taken = TakeOver(fd, temporary, existing, target, status);
        if (taken != Saved::Yes)
        {
            KeepingReason([&] {
                close(fd);
                unlinkat(folder, temporary.c_str(), 0);
            });
            return taken;
        }
    }
    if (!WriteAndClose(fd, bytes))
    {
        KeepingReason([&] { unlinkat(folder, temporary.c_str(), 0); });
        return Saved::No;
    }
    if (renameat(folder, temporary.c_str(), folder, target.c_str()) == 0)
    {
        SyncFolder(folder);
        return Saved::Yes;
    }
    // A mount point of its own that the system could not tell as one (EBUSY, EXDEV), or
    // a folder made append-only since it was asked (EPERM; its temporary file can then
    // not be removed either, the one case in which one stays).
    const int error = errno;
    unlinkat(folder, temporary.c_str(), 0);
    errno = error;
    return existing >= 0 && (error == EBUSY || error == EXDEV || error == EPERM) ? Saved::InPlace : Saved::No;
}
} // namespace

namespace
{
bool Replace(const std::string& path, const std::string& bytes)
{
    // A link that leads nowhere stays: replacing it by a file would lose where the user
    // meant the settings to live.
    Descriptor folder;
    std::string target;
    const Walked walked = WalkToFile(path, folder, target);
    if ((walked != Walked::Exists && walked != Walked::Missing) || !folder)
        return false;

    // Opening the file for writing asks the system itself whether the user may write it
    // (permission bits, ACLs, a read-only mount): a file a plain write could not open
    // must not be replaced by a rename either. A FIFO without a reader fails at once,
    // and a link swapped in since the walk fails too.
    struct stat status{};
    const int existing =
        openat(folder.Get(), target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (existing < 0 && errno != ENOENT)
        return false;
    if (existing >= 0 && (fstat(existing, &status) != 0 || !S_ISREG(status.st_mode)))
    {
        if (status.st_mode != 0) // a FIFO that has a reader, or a device
            errno = EINVAL;
        KeepingReason([existing] { close(existing); });
        return false;
    }

    const bool appendOnly = AppendOnly(folder.Get());
    if (existing < 0 && appendOnly)
    {
        // Made under its own name at once, as no name made in such a folder goes away.
        const int made = openat(folder.Get(), target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        return made >= 0 && WriteInPlace(made, bytes);
    }
    // A rename makes a new file: other hard links would keep the old contents, and the
    // new one would belong to us rather than the file's owner. In a shared folder,
    // though, anyone could have made the name a second link to a file of ours elsewhere
    // (where the kernel's rule for hard links is off): there only the name is replaced,
    // or nothing is saved.
    const bool ours = existing >= 0 && status.st_uid == geteuid();
    const bool onlyTheName = ours && status.st_nlink > 1 && IsSharedFolder(folder.Get());
    Saved saved = Saved::InPlace;
    if (existing < 0 || (ours && (status.st_nlink == 1 || onlyTheName) && !MountedOnItsOwn(existing) && !appendOnly))
        saved = SaveByRename(folder.Get(), target, existing, status, bytes);
    else if (onlyTheName)
        errno = appendOnly ? EPERM : EBUSY; // as the rename would have been refused
    if (saved == Saved::InPlace && !onlyTheName)
        return WriteInPlace(existing, bytes);
    if (existing >= 0)
        KeepingReason([existing] { close(existing); });
    return saved == Saved::Yes;
}
} // namespace

bool ReplaceWholeFile(const std::string& path, const std::string& bytes)
{
    int reason = 0;
    {
        const FileSizeSignalHeldOff heldOff;
        errno = 0;
        if (Replace(path, bytes))
            return true;
        reason = errno != 0 ? errno : EIO;
    }
    // The toolkit's own words for a file it could not write, with the system's reason.
    wxLogSysError(reason, _("Write error on file '%s'"), path);
    return false;
}
