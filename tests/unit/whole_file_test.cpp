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

unsigned ModeOf(const fs::path& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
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

    size_t FilesInFolder() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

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

TEST_F(WholeFileTest, AReplacementKeepsThePermissionBitsAndTheLink)
{
    const fs::path file = dir / "vexo.ini";
    Write(file, "old\n");
    chmod(file.c_str(), 0640);
    fs::create_symlink(file, dir / "link.ini");

    ASSERT_TRUE(ReplaceWholeFile(file.string(), "new\n"));
    EXPECT_EQ("new\n", Contents(file));
    EXPECT_EQ(0640u, ModeOf(file));

    ASSERT_TRUE(ReplaceWholeFile((dir / "link.ini").string(), "through the link\n"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ("through the link\n", Contents(file));
    EXPECT_EQ(2u, FilesInFolder()); // no temporary file left behind
}

TEST_F(WholeFileTest, AWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    const fs::path file = dir / "vexo.ini";
    const std::string old = "[accounts/Ym9i]\npassword=x\n";
    Write(file, old);
    const std::string larger(100000, 'x');

    // A full disk: the file size limit stops the write after 1000 bytes.
    EXPECT_EQ(0, InChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        return ReplaceWholeFile(file.string(), larger) ? 1 : 0;
    }));
    EXPECT_EQ(old, Contents(file));
    EXPECT_EQ(1u, FilesInFolder());

    // A folder where no new file can be made.
    chmod(dir.c_str(), 0555);
    EXPECT_EQ(0, InChild([&] { return ReplaceWholeFile(file.string(), larger) ? 1 : 0; }, true));
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(old, Contents(file));
    EXPECT_EQ(1u, FilesInFolder());
}
