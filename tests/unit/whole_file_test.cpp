// Reading "vexo.ini" whole, and replacing it only once the new contents are on disk.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/log.h>

#include "file_mode.h"
#include "platform/whole_file.h"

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
        if (asAnotherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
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
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};
} // namespace

TEST_F(WholeFileTest, TellsAMissingFileFromOneThatExistsButCannotBeRead)
{
    Write(dir / "plain.ini", "a=1\n");
    chmod((dir / "plain.ini").c_str(), 0644);
    Write(dir / "locked.ini", "a=1\n");
    chmod((dir / "locked.ini").c_str(), 0);
    fs::create_directory(dir / "folder.ini");
    mkfifo((dir / "fifo.ini").c_str(), 0644);

    const struct
    {
        const char* name;
        FileRead expected;
    } rows[] = {
        {"missing.ini", FileRead::Missing},
        {"plain.ini", FileRead::Read},
        {"locked.ini", FileRead::Unreadable},
        {"folder.ini", FileRead::Unreadable},
        {"fifo.ini", FileRead::Unreadable}, // and must not wait for a writer
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string path = (dir / row.name).string();
        EXPECT_EQ(static_cast<int>(row.expected), InChild([&] {
                      std::string bytes;
                      const FileRead read = ReadWholeFile(path, bytes);
                      return read == FileRead::Read && bytes != "a=1\n" ? 50 : static_cast<int>(read);
                  }, true));
    }
}

namespace
{
constexpr uid_t kNobody = 65534;

// What a user has made of the folder and of "vexo.ini" before a save.
struct Replacement
{
    const char* name;
    std::function<void(const fs::path& dir)> arrange;
    bool asNobody;              // permission bits stop only an ordinary user
    std::function<void()> inChild;  // e.g. a file size limit
    bool saved;
    std::function<void(const fs::path& dir)> check;
};

const std::string kOld = "[accounts/Ym9i]\npassword=x\n";
const std::string kNew(100000, 'x');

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
} // namespace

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
        {"a file with a second hard link is written in place",
         [](const fs::path& dir) { fs::create_hard_link(dir / "vexo.ini", dir / "backup.ini"); }, false,
         nullptr, true,
         [](const fs::path& dir) {
             EXPECT_EQ(kNew, Contents(dir / "vexo.ini"));
             EXPECT_EQ(kNew, Contents(dir / "backup.ini"));
             EXPECT_EQ(2u, fs::hard_link_count(dir / "vexo.ini"));
             EXPECT_EQ(2u, EntriesIn(dir));
         }},
        {"another user's file keeps its owner",
         [](const fs::path& dir) { OwnedByNobody(dir / "vexo.ini"); }, false, nullptr, true,
         [&](const fs::path& dir) {
             replaced(dir);
             if (geteuid() == 0)
             {
                 EXPECT_EQ(kNobody, OwnerOf(dir / "vexo.ini"));
             }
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
         [](const fs::path& dir) {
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
    };
    for (const Replacement& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string file = (dir / "vexo.ini").string();
        Write(file, kOld);
        chmod(file.c_str(), 0644);
        if (row.arrange)
            row.arrange(dir);
        EXPECT_EQ(row.saved ? 1 : 0, InChild([&] {
                      if (row.inChild)
                          row.inChild();
                      const bool saved = ReplaceWholeFile(file, kNew);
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

        fs::remove_all(dir);
        fs::create_directory(dir);
        chmod(dir.c_str(), 0755);
    }
}
