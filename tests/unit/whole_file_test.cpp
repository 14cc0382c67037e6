// Reading "vexo.ini" whole, and replacing it only once the new contents are on disk.
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <linux/fs.h>
#include <linux/magic.h>

#include <wx/log.h>

#include "file_mode.h"
#include "platform/whole_file.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace
{
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

size_t EntriesIn(const fs::path& dir)
{
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Runs the body in a child process and gives its exit code. Tests run as root in CI,
// where permission bits stop nobody: "asAnotherUser" then drops to the user nobody.
int InChild(const std::function<int()>& body, bool asAnotherUser = false)
{
    const pid_t child = fork();
    if (child == 0)
    {
        wxLogNull quiet;
        // Root's own groups go too, or "nobody" could still give a file the group root.
        if (asAnotherUser && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

class WholeFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexo-file-XXXXXX";
        dir = mkdtemp(pattern);
        // The other user must reach the files to be refused by their own bits.
        chmod(dir.c_str(), 0755);
    }
    void TearDown() override
    {
        Release();
        fs::remove_all(dir);
    }

    // Mounts, or notes why a row cannot run here.
    bool Mount(const char* source, const fs::path& at, const char* type, unsigned long flags, const char* options)
    {
        if (mount(source, at.c_str(), type, flags, options) != 0)
        {
            unsupported = std::string("mounting refused: ") + std::strerror(errno);
            return false;
        }
        mounts.push_back(at);
        return true;
    }

    // A disk of its own at dir: 256 KiB and 16 inodes, so that it is soon full.
    bool SmallDisk() { return Mount("vexo-test", dir, "tmpfs", 0, "size=256k,nr_inodes=16,mode=0755"); }

    // Leaves no free block and no free inode on the disk at dir. The files that take
    // them have no name, so the folder shows only what the row made.
    void FillDisk()
    {
        // Blocks first: the file that takes them needs an inode of its own.
        const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        fillers.push_back(fd);
        const std::string page(4096, 'f');
        while (write(fd, page.data(), page.size()) > 0)
        {
        }
        ASSERT_EQ(ENOSPC, errno);
        FillInodes();
    }

    // Leaves no free inode on the disk at dir, and its blocks as they are.
    void FillInodes()
    {
        int fd;
        while ((fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)) >= 0)
            fillers.push_back(fd);
        ASSERT_EQ(ENOSPC, errno);
    }

    // Marks a folder append-only (chattr +a) until the row ends, or notes why a row
    // cannot run here.
    void AppendOnly(const fs::path& folder)
    {
        if (!SetFlag(folder, FS_APPEND_FL, true))
            unsupported = std::string("no append-only folders here: ") + std::strerror(errno);
        else
            appendOnly.push_back(folder);
    }

    // Marks a file immutable (chattr +i) until the row ends, or notes why a row cannot
    // run here.
    void Immutable(const fs::path& file)
    {
        if (!SetFlag(file, FS_IMMUTABLE_FL, true))
            unsupported = std::string("no immutable files here: ") + std::strerror(errno);
        else
            immutable.push_back(file);
    }

    // Everything a row mounted or held open, innermost first.
    void Release()
    {
        for (const fs::path& file : immutable)
            SetFlag(file, FS_IMMUTABLE_FL, false);
        immutable.clear();
        for (const fs::path& folder : appendOnly)
            SetFlag(folder, FS_APPEND_FL, false);
        appendOnly.clear();
        for (const int fd : fillers)
            close(fd);
        fillers.clear();
        for (auto at = mounts.rbegin(); at != mounts.rend(); ++at)
            umount2(at->c_str(), MNT_DETACH);
        mounts.clear();
        unsupported.clear();
    }

    fs::path dir;
    std::string unsupported;

private:
    // A file's or folder's attribute flag (chattr), as the file system keeps it.
    static bool SetFlag(const fs::path& file, int flag, bool on)
    {
        const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        bool set = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | flag : flags & ~flag;
        set = set && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            close(fd);
        return set;
    }

    std::vector<fs::path> mounts;
    std::vector<int> fillers;
    std::vector<fs::path> appendOnly;
    std::vector<fs::path> immutable;
};
} // namespace

namespace
{
constexpr uid_t kNobody = 65534;
// Why a row that is about another user's file runs only as root: for anyone else the
// file stays their own, and the row would check their own file's case twice.
const char* const kNeedsAnotherUsersFile = "needs root to give the file to another user";

const std::string kOld = "[accounts/Ym9i]\npassword=x\n";
const std::string kNew(100000, 'x');

// What a user has made of the folder and of "vexo.ini" before a save.
struct Replacement
{
    const char* name;
    std::function<void(const fs::path& dir)> arrange;
    bool asNobody;              // permission bits stop only an ordinary user
    std::function<void()> inChild;  // e.g. a file size limit
    bool saved;
    std::function<void(const fs::path& dir)> check;
    std::string saving = kNew;
    std::function<bool()> heldInChild = nullptr; // asked in the child after the save
    const char* at = "vexo.ini";                 // the path saved to, from the folder
};

// The errors a save logged in the child, as the user would see them.
std::vector<std::string>& Reported()
{
    static std::vector<std::string> errors;
    return errors;
}

class ReportCatcher : public wxLog
{
public:
    ReportCatcher() : m_previous(wxLog::SetActiveTarget(this)), m_enabled(wxLog::EnableLogging(true)) {}
    ~ReportCatcher() override
    {
        wxLog::EnableLogging(m_enabled);
        wxLog::SetActiveTarget(m_previous);
    }
    ReportCatcher(const ReportCatcher&) = delete;
    ReportCatcher& operator=(const ReportCatcher&) = delete;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Warning)
            Reported().push_back(text.utf8_string());
    }

private:
    wxLog* m_previous;
    bool m_enabled;
};

// Whether the one error reported gives the system's words for this reason.
bool ReportedWhy(int reason)
{
    return Reported().size() == 1 && Reported()[0].find(std::strerror(reason)) != std::string::npos;
}

// Every fsync and fdatasync goes through here: while a row watches, what was synced,
// and every descriptor opened since the row began that a child would inherit.
struct SyncWatch
{
    bool on = false;
    std::set<int> before;
    std::vector<std::string> synced;
    std::vector<std::string> inherited;
};

SyncWatch& Watch()
{
    static SyncWatch watch;
    return watch;
}

std::string PathOf(int fd)
{
    char path[PATH_MAX];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Without the one that lists them: its number is free again at once.
std::set<int> OpenDescriptors()
{
    const std::string listing = "/proc/" + std::to_string(getpid()) + "/fd";
    std::set<int> open;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd"))
    {
        const int fd = std::stoi(entry.path().filename().string());
        if (PathOf(fd) != listing)
            open.insert(fd);
    }
    return open;
}

void NoteSync(int fd)
{
    SyncWatch& watch = Watch();
    if (!watch.on)
        return;
    watch.synced.push_back(PathOf(fd));
    for (const int open : OpenDescriptors())
    {
        const int flags = fcntl(open, F_GETFD);
        if (watch.before.count(open) == 0 && flags >= 0 && (flags & FD_CLOEXEC) == 0)
            watch.inherited.push_back(PathOf(open));
    }
}

void WatchSyncs()
{
    Watch().before = OpenDescriptors();
    Watch().on = true;
}

// Whether a synced path is the given one, or (a prefix) begins with it; says what was
// synced and inherited otherwise.
bool Synced(const std::string& path, bool prefix)
{
    bool found = false;
    for (const std::string& synced : Watch().synced)
        found = found || (prefix ? synced.rfind(path, 0) == 0 : synced == path);
    if (!found)
        std::fprintf(stderr, "%s not synced\n", path.c_str());
    for (const std::string& inherited : Watch().inherited)
        std::fprintf(stderr, "a child would inherit %s\n", inherited.c_str());
    return found && Watch().inherited.empty();
}

// Gives a folder or file to "nobody". Only root can; anyone else runs the rows as
// themselves, and the files are their own already, which is the same case.
void OwnedByNobody(const fs::path& path)
{
    if (geteuid() == 0)
        (void)chown(path.c_str(), kNobody, kNobody);
}

void SizeLimit()
{
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
}

uid_t OwnerOf(const fs::path& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

gid_t GroupOf(const fs::path& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_gid : static_cast<gid_t>(-1);
}

blkcnt_t BlocksOf(const fs::path& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_blocks : -1;
}

ino_t InodeOf(const fs::path& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

std::string AccessListOf(const fs::path& path)
{
    std::string text;
    if (acl_t list = acl_get_file(path.c_str(), ACL_TYPE_ACCESS))
    {
        char* written = acl_to_text(list, nullptr);
        text = written != nullptr ? written : "";
        acl_free(written);
        acl_free(list);
    }
    return text;
}

std::string AttributeOf(const fs::path& path, const char* name)
{
    char value[64];
    const ssize_t length = getxattr(path.c_str(), name, value, sizeof value);
    return length >= 0 ? std::string(value, static_cast<size_t>(length)) : "(none)";
}
} // namespace

// What the system calls below do instead of their own work while a row's child saves.
struct Injected
{
    // The disk cannot reserve room, as on ext3, older NFS and many FUSE file systems.
    bool noReserving = false;
    // A reservation gets half the room, then finds the disk full.
    bool reservingHalf = false;
    // The free count the disk reports: as it is, none at all, or every block.
    enum class Room { AsItIs, None, All } room = Room::AsItIs;
    // Every write fails; the size the file had at the first is noted.
    bool writesFail = false;
    off_t sizeAtWrite = -1;
    // A rename fails with this error.
    int renameError = 0;
    // What the disk reports instead of its own figures: its type, block size, blocks,
    // and the blocks free for root and for anyone else.
    struct Disk
    {
        decltype(statfs::f_type) type;
        unsigned long blockSize;
        fsblkcnt_t blocks;
        fsblkcnt_t freeForRoot;
        fsblkcnt_t freeForOthers;
    };
    std::optional<Disk> disk;
    // Making a file fails with this error, as it does past a quota.
    int createError = 0;
    // Making a file whose name is no UTF-8 fails, as on a file system that checks names.
    bool namesChecked = false;
    // Just before this file is opened by its name (not only looked at), the link named
    // second is renamed over it, as another user could between a walk and the open.
    fs::path swapped;
    fs::path swappedIn;
};

Injected& Inject()
{
    static Injected injected;
    return injected;
}

extern "C" int fallocate(int fd, int mode, off_t offset, off_t length)
{
    if (Inject().noReserving)
    {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto next = reinterpret_cast<int (*)(int, int, off_t, off_t)>(dlsym(RTLD_NEXT, "fallocate"));
    if (Inject().reservingHalf)
    {
        (void)next(fd, mode, offset, length / 2);
        errno = ENOSPC;
        return -1;
    }
    return next(fd, mode, offset, length);
}

extern "C" int fstatfs(int fd, struct statfs* disk)
{
    static const auto next = reinterpret_cast<int (*)(int, struct statfs*)>(dlsym(RTLD_NEXT, "fstatfs"));
    const int result = next(fd, disk);
    if (result == 0 && Inject().room != Injected::Room::AsItIs)
        disk->f_bfree = disk->f_bavail = Inject().room == Injected::Room::All ? disk->f_blocks : 0;
    if (result == 0 && Inject().disk)
    {
        const Injected::Disk& reported = *Inject().disk;
        disk->f_type = reported.type;
        disk->f_bsize = disk->f_frsize = static_cast<decltype(disk->f_bsize)>(reported.blockSize);
        disk->f_blocks = reported.blocks;
        disk->f_bfree = reported.freeForRoot;
        disk->f_bavail = reported.freeForOthers;
    }
    return result;
}

extern "C" ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    if (Inject().writesFail)
    {
        struct stat status;
        if (Inject().sizeAtWrite < 0 && fstat(fd, &status) == 0)
            Inject().sizeAtWrite = status.st_size;
        errno = EIO;
        return -1;
    }
    static const auto next = reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(dlsym(RTLD_NEXT, "pwrite"));
    return next(fd, data, size, offset);
}

extern "C" int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    if (Inject().renameError != 0)
    {
        errno = Inject().renameError;
        return -1;
    }
    static const auto next = reinterpret_cast<int (*)(int, const char*, int, const char*)>(dlsym(RTLD_NEXT, "renameat"));
    return next(oldFolder, oldName, newFolder, newName);
}

extern "C" int openat(int folder, const char* name, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE)
    {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, mode_t);
        va_end(rest);
    }
    Injected& injected = Inject();
    if (!injected.swapped.empty() && (flags & O_PATH) == 0 && injected.swapped.filename() == name)
    {
        std::rename(injected.swappedIn.c_str(), injected.swapped.c_str());
        injected.swapped.clear();
    }
    if ((flags & O_CREAT) != 0 && injected.createError != 0)
    {
        errno = injected.createError;
        return -1;
    }
    if ((flags & O_CREAT) != 0 && injected.namesChecked && wxString::FromUTF8(name).empty())
    {
        errno = EINVAL;
        return -1;
    }
    static const auto next = reinterpret_cast<int (*)(int, const char*, int, ...)>(dlsym(RTLD_NEXT, "openat"));
    return next(folder, name, flags, mode);
}

extern "C" int fsync(int fd)
{
    NoteSync(fd);
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}

extern "C" int fdatasync(int fd)
{
    NoteSync(fd);
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    return next(fd);
}

namespace
{
// Makes a symbolic link as "nobody": with root's rights the test could not plant one.
bool PlantedByNobody(const fs::path& to, const fs::path& link)
{
    return InChild([&] { return symlink(to.c_str(), link.c_str()) == 0 ? 0 : 1; }, true) == 0;
}

// Makes a file as "nobody", as PlantedByNobody makes a link.
bool MadeByNobody(const fs::path& file, const std::string& bytes)
{
    return InChild([&] {
               std::ofstream out(file, std::ios::binary);
               out << bytes;
               return out.good() ? 0 : 1;
           }, true) == 0;
}

// A file only root may read or write, in a folder only root may enter.
fs::path RootOnly(const fs::path& dir, const std::string& bytes)
{
    const fs::path folder = dir / "secret";
    fs::create_directory(folder);
    chmod(folder.c_str(), 0700);
    Write(folder / "vexo.ini", bytes);
    chmod((folder / "vexo.ini").c_str(), 0600);
    return folder / "vexo.ini";
}
} // namespace

TEST_F(WholeFileTest, TellsAMissingFileFromOneThatExistsButCannotBeRead)
{
    Write(dir / "plain.ini", "a=1\n");
    chmod((dir / "plain.ini").c_str(), 0644);
    Write(dir / "locked.ini", "a=1\n");
    chmod((dir / "locked.ini").c_str(), 0);
    fs::create_directory(dir / "folder.ini");
    mkfifo((dir / "fifo.ini").c_str(), 0644);

    // Links in sticky folders that anyone may write, one root's, one nobody's, and in
    // one that only root may write once nobody has planted a link there.
    const fs::path secret = RootOnly(dir, "a=1\n");
    for (const char* shared : {"roots", "nobodys", "sticky"})
    {
        fs::create_directory(dir / shared);
        chmod((dir / shared).c_str(), 01777);
    }
    OwnedByNobody(dir / "nobodys");
    const bool planted = geteuid() == 0 && PlantedByNobody(secret, dir / "roots" / "planted.ini") &&
                         PlantedByNobody(dir / "gone.ini", dir / "roots" / "planted-nowhere.ini") &&
                         PlantedByNobody(secret, dir / "nobodys" / "planted.ini") &&
                         PlantedByNobody(secret, dir / "sticky" / "planted.ini");
    chmod((dir / "sticky").c_str(), 01755);
    fs::create_symlink(secret, dir / "nobodys" / "roots.ini");
    // Chains of links to plain.ini: the kernel follows 40 in one path and no more.
    const auto chain = [this](const std::string& name, int links) {
        const auto link = [&](int n) { return n == 1 ? name : name + "." + std::to_string(n); };
        for (int n = 1; n < links; ++n)
            fs::create_symlink(link(n + 1), dir / link(n));
        fs::create_symlink("plain.ini", dir / link(links));
    };
    chain("forty.ini", 40);
    chain("forty-one.ini", 41);
    fs::create_symlink("loop.ini", dir / "loop.ini");
    fs::create_symlink(dir.string() + "//plain.ini", dir / "doubled.ini");
    fs::create_directory(dir / "real");
    chmod((dir / "real").c_str(), 0755);
    fs::create_symlink("real/gone.ini", dir / "dangling.ini");
    // Any link would do: the open after the walk follows none.
    Write(dir / "swapped.ini", "a=1\n");
    fs::create_symlink(secret, dir / "swapped-in.ini");
    // Files in shared folders: nobody's in root's and in nobody's own; links to be
    // swapped in between the walk and the create of a first start, one nobody planted
    // in root's shared folder and one root made; root's own link to where nothing is.
    const bool made = planted && MadeByNobody(dir / "roots" / "nobodys.ini", "a=1\n") &&
                      MadeByNobody(dir / "nobodys" / "own.ini", "a=1\n") &&
                      PlantedByNobody(secret, dir / "roots" / "raced-in.ini");
    fs::create_symlink(secret, dir / "own-raced-in.ini");
    fs::create_symlink("made-there.ini", dir / "own-dangling.ini");

    const struct
    {
        const char* name;
        FileRead expected;
        bool asNobody = true;
        bool needsPlanting = false;
        const char* swappedIn = nullptr; // swapped in between the walk and the open
        bool creating = false;           // as a first start reads: made where missing
        const char* bytes = "a=1\n";
    } rows[] = {
        {"missing.ini", FileRead::Missing},
        {"plain.ini", FileRead::Read},
        {"locked.ini", FileRead::Unreadable},
        {"folder.ini", FileRead::Unreadable},
        {"fifo.ini", FileRead::Unreadable}, // and must not wait for a writer
        // Root reads through the links; the kernel's own rule might be off here.
        {"roots/planted.ini", FileRead::Unreadable, false, true},
        {"roots/planted-nowhere.ini", FileRead::Unreadable, false, true}, // or a first start makes its file
        {"nobodys/planted.ini", FileRead::Read, false, true},
        {"nobodys/roots.ini", FileRead::Read, false},
        {"sticky/planted.ini", FileRead::Read, false, true},
        {"forty.ini", FileRead::Read},
        {"forty-one.ini", FileRead::Unreadable},
        {"loop.ini", FileRead::Unreadable},
        {"doubled.ini", FileRead::Read},
        {"dangling.ini", FileRead::Missing}, // none yet, while a save leaves the link
        {"swapped.ini", FileRead::Unreadable, false, false, "swapped-in.ini"},
        // Another user's file in a shared folder is no file of ours; the folder owner's is.
        {"roots/nobodys.ini", FileRead::Unreadable, false, true},
        {"nobodys/own.ini", FileRead::Read, false, true},
        // A first start makes the file only where nothing has the name, never through a
        // link; one there by the time of the create is read as any other.
        {"made.ini", FileRead::Read, false, false, nullptr, true, ""},
        {"own-dangling.ini", FileRead::Read, false, false, nullptr, true, ""},
        {"roots/planted-nowhere.ini", FileRead::Unreadable, false, true, nullptr, true},
        {"roots/raced.ini", FileRead::Unreadable, false, true, "roots/raced-in.ini", true},
        {"own-raced.ini", FileRead::Read, false, false, "own-raced-in.ini", true},
    };
    std::vector<std::string> skipped;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.needsPlanting && !(planted && made))
        {
            skipped.push_back(row.name);
            continue;
        }
        const fs::path path = dir / row.name;
        EXPECT_EQ(static_cast<int>(row.expected), InChild([&] {
                      // A walk that never ends fails its row instead of holding up the
                      // suite: CPU time, which a loaded machine does not eat into.
                      const rlimit spinning{10, 10};
                      setrlimit(RLIMIT_CPU, &spinning);
                      if (row.swappedIn != nullptr)
                      {
                          Inject().swapped = path;
                          Inject().swappedIn = dir / row.swappedIn;
                      }
                      std::string bytes;
                      const FileRead read = row.creating ? ReadOrCreateWholeFile(path.string(), bytes)
                                                         : ReadWholeFile(path.string(), bytes);
                      return read == FileRead::Read && bytes != row.bytes ? 50 : static_cast<int>(read);
                  }, row.asNobody));
    }
    // Nothing was made or emptied through a link.
    EXPECT_EQ("a=1\n", Contents(secret));
    EXPECT_FALSE(fs::exists(dir / "gone.ini"));
    if (!skipped.empty())
        SKIP_UNLESS_UNDER_CTEST(skipped.size() << " rows need root to plant a link as another user");
}

TEST_F(WholeFileTest, ASaveReplacesTheFileOnlyWhereAPlainWriteCouldAndKeepsWhatTheUserSetUp)
{
    const auto kept = [](const fs::path& dir) {
        EXPECT_EQ(kOld, Contents(dir / "vexo.ini"));
        EXPECT_EQ(1u, EntriesIn(dir)) << "temporary file left";
    };
    const auto replaced = [](const fs::path& dir) {
        EXPECT_EQ(kNew, Contents(dir / "vexo.ini"));
        EXPECT_EQ(1u, EntriesIn(dir)) << "temporary file left";
    };
    const auto secondLink = [](const fs::path& dir) { fs::create_hard_link(dir / "vexo.ini", dir / "backup.ini"); };
    const auto keptUnderBothNames = [](const fs::path& dir) {
        EXPECT_EQ(kOld, Contents(dir / "vexo.ini"));
        EXPECT_EQ(kOld, Contents(dir / "backup.ini"));
        EXPECT_EQ(2u, EntriesIn(dir)) << "temporary file left";
    };
    const auto fullDisk = [this](const fs::path& dir, bool linked) {
        if (!SmallDisk())
            return;
        Write(dir / "vexo.ini", kOld);
        if (linked)
            fs::create_hard_link(dir / "vexo.ini", dir / "backup.ini");
        FillDisk();
    };
    ino_t before = 0;
    const auto noteInode = [&](const fs::path& dir) { before = InodeOf(dir / "vexo.ini"); };
    const auto replacedInPlace = [&](const fs::path& dir) {
        replaced(dir);
        EXPECT_EQ(before, InodeOf(dir / "vexo.ini")) << "not written in place";
    };
    blkcnt_t blocks = 0;
    const auto secondLinkNoted = [&](const fs::path& dir) {
        secondLink(dir);
        blocks = BlocksOf(dir / "vexo.ini");
    };
    const auto keptWithItsRoom = [&](const fs::path& dir) {
        keptUnderBothNames(dir);
        EXPECT_EQ(blocks, BlocksOf(dir / "vexo.ini")) << "reserved blocks kept";
    };
    const auto renameFails = [](int error) { return [error] { Inject().renameError = error; }; };
    const auto secretKept = [](const fs::path& dir) {
        EXPECT_EQ(kOld, Contents(dir / "secret" / "vexo.ini"));
        EXPECT_TRUE(fs::is_symlink(dir / "vexo.ini"));
    };
    const std::string longName(250, 'n');
    std::string lettersName; // 84 letters of three bytes: 252 bytes
    for (int n = 0; n < 84; ++n)
        lettersName += "\xE2\x82\xAC";
    // The blocks of 4 KiB the new contents take, the last one part full.
    const fsblkcnt_t newBlocks = (kNew.size() + 4095) / 4096;
    const auto reported = [](decltype(statfs::f_type) type, fsblkcnt_t blocks, fsblkcnt_t freeForRoot,
                             fsblkcnt_t freeForOthers) {
        return [=] { Inject().disk = Injected::Disk{type, 4096, blocks, freeForRoot, freeForOthers}; };
    };
    const std::string shorter = "[layout]\nwidth=700\n";
    const auto shared = [](const fs::path& dir) { chmod(dir.c_str(), 01777); };
    const Replacement rows[] = {
        {"an ordinary file keeps its permission bits",
         [](const fs::path& dir) { chmod((dir / "vexo.ini").c_str(), 0640); }, false, nullptr, true,
         [&](const fs::path& dir) {
             replaced(dir);
             EXPECT_EQ(0640u, ModeOf(dir / "vexo.ini"));
         }},
        {"through a symbolic link the file it points to is replaced",
         [](const fs::path& dir) {
             fs::create_directory(dir / "real");
             fs::rename(dir / "vexo.ini", dir / "real" / "vexo.ini");
             fs::create_symlink("real/vexo.ini", dir / "vexo.ini");
         },
         false, nullptr, true,
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "vexo.ini"));
             EXPECT_EQ(kNew, Contents(dir / "real" / "vexo.ini"));
             EXPECT_EQ(1u, EntriesIn(dir / "real"));
         }},
        {"a dangling symbolic link is not replaced by a file",
         [](const fs::path& dir) {
             fs::remove(dir / "vexo.ini");
             fs::create_symlink("gone/vexo.ini", dir / "vexo.ini");
         },
         false, nullptr, false,
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "vexo.ini"));
             EXPECT_EQ(1u, EntriesIn(dir));
         }},
        {"a dangling symbolic link into a folder that exists is not replaced, nor its target made",
         [](const fs::path& dir) {
             fs::remove(dir / "vexo.ini");
             fs::create_directory(dir / "real");
             fs::create_symlink("real/vexo.ini", dir / "vexo.ini");
         },
         false, nullptr, false,
         [](const fs::path& dir) {
             EXPECT_TRUE(fs::is_symlink(dir / "vexo.ini"));
             EXPECT_EQ(2u, EntriesIn(dir));
             EXPECT_EQ(0u, EntriesIn(dir / "real"));
         }},
        {"a file with a second hard link is written in place", secondLink, false, nullptr, true,
         [](const fs::path& dir) {
             EXPECT_EQ(kNew, Contents(dir / "vexo.ini"));
             EXPECT_EQ(kNew, Contents(dir / "backup.ini"));
             EXPECT_EQ(2u, fs::hard_link_count(dir / "vexo.ini"));
             EXPECT_EQ(2u, EntriesIn(dir));
         }},
        {"another user's file keeps its owner",
         [this](const fs::path& dir) {
             if (geteuid() != 0)
             {
                 unsupported = kNeedsAnotherUsersFile;
                 return;
             }
             OwnedByNobody(dir / "vexo.ini");
         },
         false, nullptr, true,
         [&](const fs::path& dir) {
             replaced(dir);
             EXPECT_EQ(kNobody, OwnerOf(dir / "vexo.ini"));
         }},
        {"a read-only file in a folder the user may write stays as it is",
         [](const fs::path& dir) {
             OwnedByNobody(dir);
             OwnedByNobody(dir / "vexo.ini");
             chmod((dir / "vexo.ini").c_str(), 0444);
         },
         true, nullptr, false,
         [&](const fs::path& dir) {
             kept(dir);
             EXPECT_EQ(0444u, ModeOf(dir / "vexo.ini"));
         }},
        {"the user's writable file in a read-only folder is written in place",
         [](const fs::path& dir) {
             OwnedByNobody(dir / "vexo.ini");
             chmod((dir / "vexo.ini").c_str(), 0666);
             chmod(dir.c_str(), 0555);
         },
         true, nullptr, true, replaced},
        {"a file the user may not write in a read-only folder stays as it is",
         [this](const fs::path& dir) {
             if (geteuid() != 0)
             {
                 unsupported = kNeedsAnotherUsersFile;
                 return;
             }
             chmod((dir / "vexo.ini").c_str(), 0644);
             chmod(dir.c_str(), 0555);
         },
         true, nullptr, false, kept},
        {"a file size limit fails the save like a full disk",
         nullptr, false,
         [] {
             signal(SIGXFSZ, SIG_IGN);
             SizeLimit();
         },
         false, kept},
        {"a save cut off by the size limit's signal leaves no temporary file", nullptr, false,
         SizeLimit, false, kept},
        {"a file size limit fails a save in place before a byte is written", secondLink, false, SizeLimit, false,
         keptUnderBothNames},
        {"a full disk fails a save by rename", [&](const fs::path& dir) { fullDisk(dir, false); }, false, nullptr,
         false, kept},
        // Reserving the room is what fails here, even where the free count says there is
        // room enough, as it may on a file system that counts late.
        {"a full disk fails a save in place before a byte is written",
         [&](const fs::path& dir) { fullDisk(dir, true); }, false, [] { Inject().room = Injected::Room::All; },
         false, keptUnderBothNames},
        {"a shorter save in place leaves no old end behind",
         [&](const fs::path& dir) {
             Write(dir / "vexo.ini", kNew);
             secondLink(dir);
         },
         false, nullptr, true,
         [&](const fs::path& dir) {
             EXPECT_EQ(shorter, Contents(dir / "vexo.ini"));
             EXPECT_EQ(shorter, Contents(dir / "backup.ini"));
         },
         shorter},
        {"a file that is a mount point of its own is written in place",
         [this](const fs::path& dir) {
             Write(dir / "bound.ini", kOld);
             Mount((dir / "bound.ini").c_str(), dir / "vexo.ini", nullptr, MS_BIND, nullptr);
         },
         false, nullptr, true,
         [](const fs::path& dir) {
             EXPECT_EQ(kNew, Contents(dir / "vexo.ini"));
             EXPECT_EQ(kNew, Contents(dir / "bound.ini"));
             EXPECT_EQ(2u, EntriesIn(dir)) << "temporary file left";
         }},
        {"a file bound into a read-only folder is written in place",
         [this](const fs::path& dir) {
             Write(dir / "bound.ini", kOld);
             if (!Mount((dir / "bound.ini").c_str(), dir / "vexo.ini", nullptr, MS_BIND, nullptr) ||
                 !Mount(dir.c_str(), dir, nullptr, MS_BIND | MS_REC, nullptr))
                 return;
             if (mount(nullptr, dir.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                 unsupported = std::string("remounting refused: ") + std::strerror(errno);
         },
         false, nullptr, true,
         [](const fs::path& dir) {
             EXPECT_EQ(kNew, Contents(dir / "vexo.ini"));
             EXPECT_EQ(kNew, Contents(dir / "bound.ini"));
             EXPECT_EQ(2u, EntriesIn(dir)) << "temporary file left";
         }},
        {"where the disk cannot reserve room, a longer save in place is written whole", secondLink, false,
         [] { Inject().noReserving = true; }, true,
         [](const fs::path& dir) {
             EXPECT_EQ(kNew, Contents(dir / "vexo.ini"));
             EXPECT_EQ(kNew, Contents(dir / "backup.ini"));
         }},
        {"where the disk cannot reserve room, a full disk fails a save in place and takes its new end back",
         [&](const fs::path& dir) { fullDisk(dir, true); }, false,
         [] {
             Inject().noReserving = true;
             Inject().room = Injected::Room::All;
         },
         false, keptUnderBothNames},
        {"the user's own file whose group a new file of theirs cannot have keeps it",
         [this](const fs::path& dir) {
             if (geteuid() != 0)
             {
                 unsupported = "needs root to give the file a group its user is not in";
                 return;
             }
             OwnedByNobody(dir);
             (void)chown((dir / "vexo.ini").c_str(), kNobody, 0);
             chmod((dir / "vexo.ini").c_str(), 0664);
         },
         true, nullptr, true,
         [&](const fs::path& dir) {
             replaced(dir);
             EXPECT_EQ(0664u, ModeOf(dir / "vexo.ini"));
             EXPECT_EQ(0u, GroupOf(dir / "vexo.ini"));
         }},
        {"a file made for the first time gets what the umask leaves",
         [](const fs::path& dir) { fs::remove(dir / "vexo.ini"); }, false, [] { umask(022); }, true,
         [&](const fs::path& dir) {
             replaced(dir);
             EXPECT_EQ(0644u, ModeOf(dir / "vexo.ini"));
         }},
        {"the access list and extended attributes are kept, the group bits not widened",
         [&](const fs::path& dir) {
             const fs::path file = dir / "vexo.ini";
             chmod(file.c_str(), 0600);
             acl_t list = acl_from_text("u::rw-,u:nobody:rw-,g::---,m::rw-,o::---");
             const bool listed = list != nullptr && acl_set_file(file.c_str(), ACL_TYPE_ACCESS, list) == 0;
             acl_free(list);
             if (!listed || setxattr(file.c_str(), "user.note", "mine", 4, 0) != 0)
                 unsupported = std::string("no access lists or attributes here: ") + std::strerror(errno);
             before = InodeOf(file);
         },
         false, nullptr, true,
         [&](const fs::path& dir) {
             replaced(dir);
             EXPECT_NE(before, InodeOf(dir / "vexo.ini")) << "not saved by a rename";
             EXPECT_EQ("user::rw-\nuser:nobody:rw-\ngroup::---\nmask::rw-\nother::---\n",
                       AccessListOf(dir / "vexo.ini"));
             EXPECT_EQ(0660u, ModeOf(dir / "vexo.ini"));
             EXPECT_EQ("mine", AttributeOf(dir / "vexo.ini", "user.note"));
         }},
        {"a save by rename syncs the new file and the folder and hands no descriptor on", nullptr, false,
         WatchSyncs, true, replaced, kNew,
         [this] {
             const std::string folder = fs::canonical(dir).string();
             return Synced(folder + "/vexo.ini.", true) && Synced(folder, false);
         }},
        {"a save in place syncs the file and hands no descriptor on", secondLink, false, WatchSyncs, true,
         [](const fs::path& dir) { EXPECT_EQ(kNew, Contents(dir / "backup.ini")); }, kNew,
         [this] { return Synced(fs::canonical(dir / "vexo.ini").string(), false); }},
        {"a link another user planted in a shared folder is not written through",
         [this](const fs::path& dir) {
             chmod(dir.c_str(), 01777);
             const fs::path secret = RootOnly(dir, kOld);
             fs::remove(dir / "vexo.ini");
             if (geteuid() != 0 || !PlantedByNobody(secret, dir / "vexo.ini"))
                 unsupported = "needs root to plant a link as another user";
         },
         false, nullptr, false, secretKept},
        {"a link swapped in between the walk and the open is not written through",
         [](const fs::path& dir) {
             // A second name, so that a save through the link would go in place.
             const fs::path secret = RootOnly(dir, kOld);
             fs::create_hard_link(secret, dir / "secret" / "copy.ini");
             fs::create_symlink(secret, dir / "swapped-in.ini");
         },
         false,
         [this] {
             Inject().swapped = dir / "vexo.ini";
             Inject().swappedIn = dir / "swapped-in.ini";
         },
         false, secretKept},
        {"a disk with free blocks and no free inode saves in place",
         [this](const fs::path& dir) {
             if (!SmallDisk())
                 return;
             Write(dir / "vexo.ini", kOld);
             FillInodes();
         },
         false, nullptr, true, replaced},
        {"a quota with no room for a new file saves in place", noteInode, false,
         [] { Inject().createError = EDQUOT; }, true, replacedInPlace},
        {"a save in place the disk has no room for leaves the old file byte for byte", secondLink, false,
         [] { Inject().room = Injected::Room::None; }, false, keptUnderBothNames, kNew, [] { return ReportedWhy(ENOSPC); }},
        // Outside ext2/3/4 the blocks kept for root are no room this process can count on.
        {"on btrfs the blocks free for anyone decide, not those free for root", secondLink, false,
         reported(BTRFS_SUPER_MAGIC, 1000000, 1000000, newBlocks - 1), false, keptUnderBothNames, kNew,
         [] { return ReportedWhy(ENOSPC); }},
        {"a disk with exactly the blocks the new contents take saves in place", secondLink, false,
         reported(BTRFS_SUPER_MAGIC, 1000000, newBlocks, newBlocks), true,
         [](const fs::path& dir) { EXPECT_EQ(kNew, Contents(dir / "backup.ini")); }},
        {"a disk that reports no block counts is not refused", secondLink, false,
         reported(FUSE_SUPER_MAGIC, 0, 0, 0), true,
         [](const fs::path& dir) { EXPECT_EQ(kNew, Contents(dir / "backup.ini")); }},
        {"a reservation that fails halfway gives its room back", secondLinkNoted, false,
         [] { Inject().reservingHalf = true; }, false, keptWithItsRoom},
        {"a write that fails after the room was reserved leaves the old file's size, bytes and room",
         secondLinkNoted, false, [] { Inject().writesFail = true; }, false, keptWithItsRoom, kNew,
         [] { return Inject().sizeAtWrite == static_cast<off_t>(kOld.size()); }},
        {"a file size limit of exactly the new size lets a save in place through", secondLink, false,
         [] {
             const rlimit limit{kNew.size(), kNew.size()};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         true, [](const fs::path& dir) { EXPECT_EQ(kNew, Contents(dir / "backup.ini")); }},
        {"a rename refused as busy falls back to writing in place", noteInode, false, renameFails(EBUSY), true,
         replacedInPlace},
        {"a rename refused across devices falls back to writing in place", noteInode, false, renameFails(EXDEV),
         true, replacedInPlace},
        {"a rename not permitted falls back to writing in place", noteInode, false, renameFails(EPERM), true,
         replacedInPlace},
        {"an append-only folder is saved in place and keeps no temporary file",
         [&](const fs::path& dir) {
             noteInode(dir);
             AppendOnly(dir);
         },
         false, nullptr, true, replacedInPlace},
        {"a first save into an append-only folder makes the file under its own name",
         [this](const fs::path& dir) {
             fs::remove(dir / "vexo.ini");
             AppendOnly(dir);
         },
         false, nullptr, true, replaced},
        {"a target with a 250-byte name is saved by a rename",
         [&](const fs::path& dir) {
             fs::rename(dir / "vexo.ini", dir / longName);
             fs::create_symlink(longName, dir / "vexo.ini");
             before = InodeOf(dir / longName);
         },
         false, nullptr, true,
         [&](const fs::path& dir) {
             EXPECT_EQ(kNew, Contents(dir / longName));
             EXPECT_NE(before, InodeOf(dir / longName)) << "not saved by a rename";
             EXPECT_TRUE(fs::is_symlink(dir / "vexo.ini"));
             EXPECT_EQ(2u, EntriesIn(dir)) << "temporary file left";
         }},
        // Cut inside a letter, the temporary file's name would be no UTF-8.
        {"a target named in 252 bytes of three-byte letters is saved where names must be UTF-8",
         [&](const fs::path& dir) {
             fs::rename(dir / "vexo.ini", dir / lettersName);
             fs::create_symlink(lettersName, dir / "vexo.ini");
         },
         false, [] { Inject().namesChecked = true; }, true,
         [&](const fs::path& dir) {
             EXPECT_EQ(kNew, Contents(dir / lettersName));
             EXPECT_EQ(2u, EntriesIn(dir)) << "temporary file left";
         }},
        // In a shared folder (as /tmp is): another user's file is none of ours, and a
        // second name anyone could have given a file of ours elsewhere keeps that file.
        {"another user's file in a shared folder is neither read nor written",
         [&](const fs::path& dir) {
             shared(dir);
             OwnedByNobody(dir / "vexo.ini");
             chmod((dir / "vexo.ini").c_str(), 0666);
             if (geteuid() != 0)
                 unsupported = "needs root to give a file to another user";
         },
         false, nullptr, false,
         [&](const fs::path& dir) {
             kept(dir);
             EXPECT_EQ(kNobody, OwnerOf(dir / "vexo.ini"));
         },
         kNew, [] { return ReportedWhy(EACCES); }},
        {"the user's file with a second link in a shared folder is saved by a rename",
         [&](const fs::path& dir) {
             shared(dir);
             secondLink(dir);
             noteInode(dir);
         },
         false, nullptr, true,
         [&](const fs::path& dir) {
             EXPECT_EQ(kNew, Contents(dir / "vexo.ini"));
             EXPECT_NE(before, InodeOf(dir / "vexo.ini")) << "not saved by a rename";
             EXPECT_EQ(kOld, Contents(dir / "backup.ini"));
             EXPECT_EQ(2u, EntriesIn(dir)) << "temporary file left";
         }},
        {"a second link in a shared folder that no rename can replace is not written in place",
         [&](const fs::path& dir) {
             shared(dir);
             secondLink(dir);
         },
         false, renameFails(EPERM), false, keptUnderBothNames},
        {"an immutable file is kept and the refusal says why",
         [this](const fs::path& dir) { Immutable(dir / "vexo.ini"); }, false, nullptr, false, kept, kNew,
         [] { return ReportedWhy(EPERM); }},
        {"a first save through a link to a folder makes the file there",
         [](const fs::path& dir) {
             fs::remove(dir / "vexo.ini");
             fs::create_directory(dir / "real");
             fs::create_directory_symlink("real", dir / "linkdir");
         },
         false, nullptr, true,
         [](const fs::path& dir) {
             EXPECT_EQ(kNew, Contents(dir / "real" / "new.ini"));
             EXPECT_TRUE(fs::is_symlink(dir / "linkdir"));
             EXPECT_EQ(1u, EntriesIn(dir / "real")) << "temporary file left";
         },
         kNew, nullptr, "linkdir/new.ini"},
    };
    const auto startAfresh = [this] {
        Release();
        fs::remove_all(dir);
        fs::create_directory(dir);
        chmod(dir.c_str(), 0755);
    };
    std::vector<std::string> skipped;
    for (const Replacement& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string file = (dir / "vexo.ini").string();
        Write(file, kOld);
        chmod(file.c_str(), 0644);
        if (row.arrange)
            row.arrange(dir);
        if (!unsupported.empty())
        {
            skipped.push_back(std::string(row.name) + " (" + unsupported + ")");
            startAfresh();
            continue;
        }
        EXPECT_EQ(row.saved ? 1 : 0, InChild([&] {
                      if (row.inChild)
                          row.inChild();
                      const std::string at = (dir / row.at).string();
                      bool saved;
                      {
                          const ReportCatcher report;
                          saved = ReplaceWholeFile(at, row.saving);
                      }
                      if (row.heldInChild && !row.heldInChild())
                          return 3;
                      // A save that fails says so once, naming the file; one that
                      // succeeds says nothing.
                      if (Reported().size() != (saved ? 0u : 1u) ||
                          (!saved && Reported()[0].find("'" + at + "'") == std::string::npos))
                          return 4;
                      // The signal must reach the rest of the program as before.
                      sigset_t blocked;
                      sigprocmask(SIG_BLOCK, nullptr, &blocked);
                      sigset_t pending;
                      sigpending(&pending);
                      if (sigismember(&blocked, SIGXFSZ) || sigismember(&pending, SIGXFSZ))
                          return 2;
                      return saved ? 1 : 0;
                  }, row.asNobody));
        chmod(dir.c_str(), 0755);
        row.check(dir);
        startAfresh();
    }
    if (!skipped.empty())
    {
        std::string rows;
        for (const std::string& name : skipped)
            rows += "\n  " + name;
        SKIP_UNLESS_UNDER_CTEST("rows not run on this machine:" << rows);
    }
}
