// The program itself, started as a user or a desktop file would start it.
#include <csignal>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "lobby_fixture.h"

extern char** environ;

namespace
{
// Ends the started program however the test ends.
class StartedProgram
{
public:
    explicit StartedProgram(std::vector<std::string> arguments) : m_arguments(std::move(arguments))
    {
        std::vector<char*> argv;
        for (std::string& argument : m_arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
    }
    ~StartedProgram()
    {
        if (m_pid > 0 && !Ended())
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    bool Ended()
    {
        return m_ended || (m_ended = waitpid(m_pid, nullptr, WNOHANG) == m_pid);
    }

private:
    std::vector<std::string> m_arguments;
    pid_t m_pid = -1;
    bool m_ended = false;
};
} // namespace

TEST_F(LobbyTest, TheProgramStartsAsUsualWhateverItsArguments)
{
    // An automatic login shows that the window came up and read its settings file.
    // Handed to the toolkit, the first argument would have it open another display.
    WriteSettings("autologin=YWxpY2U=\n" + AccountSettings("alice", "password=NtTeN6Tg\n"));
    StartedProgram program({VEXO_CLIENT_PROGRAM, "--display=:65000", "--help", "--name=other",
                            "-x", "some file.ini"});
    ASSERT_TRUE(program.Started());
    EXPECT_TRUE(WaitFor([&] { return !lobby.Logins().empty() || program.Ended(); }, 30000));
    ASSERT_EQ(1u, lobby.Logins().size()) << "the program ended or did not log in";
    EXPECT_EQ("alice", lobby.Logins()[0].name);
    EXPECT_EQ("secret", lobby.Logins()[0].password);
    EXPECT_FALSE(program.Ended());
}
