// Beep sounds heard through a real sound server: a private PulseAudio whose only sink
// is a null sink, and whose monitor is recorded to tell what was played; and, where no
// server answers at start, handed to the toolkit's player.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/sound.h>

#include "dialog_script.h"
#include "frame_fixture.h"
#include "platform/sound.h"
#include "support/test_support.h"

extern char** environ;

namespace
{
constexpr int kRate = 22050;
constexpr int kBytesPerSecond = kRate * 2; // 16-bit mono
constexpr int kAmplitude = 12000;
// What is still recorded after the first loud sample before the loudness is checked:
// forty periods of the 440 Hz sine (a tenth of a second), each through its highest samples.
constexpr long kPeriodsAfterLoud = 40L * kBytesPerSecond / 440;

// Half a second of a 440 Hz sine, 16-bit mono PCM.
std::string SineWav()
{
    const int frames = kRate / 2;
    std::string wav;
    auto put = [&wav](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    wav += "RIFF";
    put(36 + frames * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // mono
    put(kRate, 4);
    put(kBytesPerSecond, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(frames * 2, 4);
    for (int i = 0; i < frames; ++i)
        put(static_cast<std::uint16_t>(std::lround(kAmplitude * std::sin(2 * M_PI * 440 * i / kRate))), 2);
    return wav;
}

// The children running, for the watchdog to end before it ends the run.
std::mutex g_childrenMutex;
std::vector<pid_t> g_children;

// A program started with this process's environment, less DISPLAY (the server would try
// to reach the X display's session bus), plus the given variables; its output goes to
// a file.
class Child
{
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& variables,
          const std::string& output)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
        {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('=') + 1);
            const bool replaced = std::any_of(variables.begin(), variables.end(), [&](const std::string& v) {
                return v.compare(0, name.size(), name) == 0;
            });
            if (name != "DISPLAY=" && !replaced)
                env.push_back(entry);
        }
        env.insert(env.end(), variables.begin(), variables.end());

        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (output + ".err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::lock_guard<std::mutex> lock(g_childrenMutex);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        else
            g_children.push_back(m_pid);
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Child() { Stop(SIGKILL); }

    bool Running()
    {
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            Gone();
        return m_pid > 0;
    }

    void Stop(int signal)
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, signal);
        waitpid(m_pid, nullptr, 0);
        Gone();
    }

private:
    void Gone()
    {
        std::lock_guard<std::mutex> lock(g_childrenMutex);
        g_children.erase(std::remove(g_children.begin(), g_children.end(), m_pid), g_children.end());
        m_pid = -1;
    }

    pid_t m_pid = -1;
};

long FileSize(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
}

int Sample(const std::string& raw, long at)
{
    return std::abs(static_cast<int>(static_cast<std::int16_t>(
        static_cast<unsigned char>(raw[at]) | static_cast<unsigned char>(raw[at + 1]) << 8)));
}

int Peak(const std::string& raw, long from, long to)
{
    int peak = 0;
    for (long i = from & ~1L; i + 1 < to && i + 1 < static_cast<long>(raw.size()); i += 2)
        peak = std::max(peak, Sample(raw, i));
    return peak;
}

// Where the first sample from `from` on louder than `level` is recorded; -1 for none yet.
long FirstLouder(const std::string& raw, long from, int level)
{
    for (long i = from & ~1L; i + 1 < static_cast<long>(raw.size()); i += 2)
        if (Sample(raw, i) > level)
            return i;
    return -1;
}

// Stands in for the sound device behind the toolkit's player (the OSS device in Debian's
// build, which no machine here has): notes what the player hands it.
class ToolkitDevice : public wxSoundBackend
{
public:
    struct Played
    {
        unsigned flags;
        unsigned rate;
        std::string samples;
    };
    std::vector<Played> played;

    wxString GetName() const override { return "test device"; }
    int GetPriority() const override { return 0; }
    bool IsAvailable() const override { return true; }
    // Playing on its own, the device is told whether the caller waits for the sound; the
    // toolkit's thread for devices that cannot would hide that.
    bool HasNativeAsyncPlayback() const override { return true; }
    bool Play(wxSoundData* data, unsigned flags, volatile wxSoundPlaybackStatus*) override
    {
        const char* samples = reinterpret_cast<const char*>(data->m_data);
        played.push_back({flags, data->m_samplingRate, std::string(samples, data->m_dataBytes)});
        return true;
    }
    void Stop() override {}
    bool IsPlaying() const override { return false; }
};

// The toolkit keeps its player's device in a static member only its own classes reach.
class UseToolkitDevice : private wxSound
{
public:
    explicit UseToolkitDevice(wxSoundBackend* device)
    {
        UnloadBackend();
        ms_backend = device;
    }
    ~UseToolkitDevice() override { ms_backend = nullptr; }
};

class BeepSoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexo-sound-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir = pattern;
        server = dir + "/native";
        // Read by the player when it connects, and again when it has to reconnect.
        pulseServer.emplace("PULSE_SERVER", ("unix:" + server).c_str());
    }

    void TearDown() override
    {
        ReplaceBeepSound(nullptr);
        pulseServer.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // What the sound server and its clients need to find each other here only.
    std::vector<std::string> Variables() const
    {
        return {"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir, "PULSE_SERVER=unix:" + server};
    }

    // The sound server, listening; null where it cannot start here.
    std::unique_ptr<Child> StartServer()
    {
        auto pulse = std::make_unique<Child>(
            std::vector<std::string>{"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
                                     "--use-pid-file=no", "--system=no", "--realtime=no",
                                     "--high-priority=no", "--log-target=stderr",
                                     "--load=module-null-sink sink_name=beeps",
                                     "--load=module-native-protocol-unix auth-anonymous=1 socket=" + server},
            Variables(), dir + "/server.log");
        const bool listening = WaitFor([&] { return !pulse->Running() || access(server.c_str(), F_OK) == 0; });
        return listening && pulse->Running() ? std::move(pulse) : nullptr;
    }

    // Records what the server plays into the file, from now on.
    std::unique_ptr<Child> StartRecorder(const std::string& monitor)
    {
        auto recorder = std::make_unique<Child>(
            std::vector<std::string>{"parec", "-d", "beeps.monitor", "--raw", "--format=s16le",
                                     "--rate=22050", "--channels=1", "--latency-msec=20"},
            Variables(), monitor);
        EXPECT_TRUE(WaitFor([&] { return FileSize(monitor) > 0; })) << ReadFile(monitor + ".err");
        return recorder;
    }

    // A beep returns at once; one that keeps the caller, as a loop retrying the connection
    // would, ends the run with its name within seconds instead of at the suite's timeout.
    static void Beep(const std::string& path)
    {
        const RunUnlessCalledOff watchdog(std::chrono::seconds(10) * kSanitizerSlowdown, [path] {
            std::fprintf(stderr, "a beep of \"%s\" did not return within %d s\n", path.c_str(), 10 * kSanitizerSlowdown);
            std::lock_guard<std::mutex> children(g_childrenMutex);
            for (const pid_t child : g_children)
                kill(child, SIGKILL);
            std::abort();
        });
        PlayBeepSound(path);
    }

    // A beep of the sine is heard once: recorded from its start until some periods after
    // the first sample at least half as loud as the sine (or for the waits' length), none
    // louder than the sine. With a file beeped at once after it, the sine is recorded to
    // its end and must be heard to its end: every twentieth of a second of it loud.
    void ExpectBeepHeard(const std::string& monitor, Child& recorder, const std::string& thenAtOnce = "")
    {
        SCOPED_TRACE("recorded into " + monitor);
        const long from = FileSize(monitor);
        Beep(dir + "/sine.wav");
        const bool whole = !thenAtOnce.empty();
        if (whole)
            Beep(thenAtOnce);
        // The sine lasts half a second; its last twentieth may be cut by the recording.
        const long heard = whole ? kBytesPerSecond * 9 / 20 : kPeriodsAfterLoud;
        long loud = -1;
        WaitFor([&] { return (loud = FirstLouder(ReadFile(monitor), from, kAmplitude / 2)) >= 0; });
        if (loud >= 0)
            WaitFor([&] { return FileSize(monitor) >= loud + heard; });
        recorder.Stop(SIGINT); // flushes what it holds
        const std::string raw = ReadFile(monitor);
        const int peak = Peak(raw, from, static_cast<long>(raw.size()));
        EXPECT_GT(peak, kAmplitude / 2);
        EXPECT_LT(peak, kAmplitude * 5 / 4);
        ASSERT_GE(static_cast<long>(raw.size()), loud + heard)
            << "too little recorded after the first loud sample";
        const long twentieth = kBytesPerSecond / 20;
        for (long at = loud; whole && at + twentieth <= loud + heard; at += twentieth)
            if (Peak(raw, at, at + twentieth) <= kAmplitude / 2)
            {
                ADD_FAILURE() << "silent " << (at - loud) * 1000 / kBytesPerSecond << " ms into the beep";
                break;
            }
    }

    // A server started in place of the one before, and a beep heard through it.
    void ExpectBeepHeardOnNewServer(std::unique_ptr<Child>& pulse, const std::string& recording)
    {
        pulse = StartServer();
        ASSERT_TRUE(pulse) << ReadFile(dir + "/server.log.err");
        const std::string monitor = dir + "/" + recording;
        std::unique_ptr<Child> recorder = StartRecorder(monitor);
        ExpectBeepHeard(monitor, *recorder);
    }

    std::string dir;
    std::string server;
    std::optional<ScopedEnv> pulseServer;
};
} // namespace

TEST_F(BeepSoundTest, BeepsAreHeardThroughTheSoundServerAlsoWhenItComesBackAndABadFileIsNot)
{
    std::unique_ptr<Child> pulse = StartServer();
    if (!pulse)
        SKIP_UNLESS_UNDER_CTEST("pulseaudio with a null sink could not start here: " << ReadFile(dir + "/server.log.err"));
    const std::string monitor = dir + "/monitor.raw";
    std::unique_ptr<Child> recorder = StartRecorder(monitor);

    WriteFile(dir + "/sine.wav", SineWav());
    WriteFile(dir + "/noise.wav", "RIFF this is no sound at all");
    BeepSound player; // connects now
    ReplaceBeepSound(&player);
    DialogScript script; // nothing may be shown

    for (const std::string& path : {std::string(), dir + "/missing.wav", dir, dir + "/noise.wav"})
        Beep(path);
    const long beforeSine = FileSize(monitor) + kBytesPerSecond / 4;
    ASSERT_TRUE(WaitFor([&] { return FileSize(monitor) >= beforeSine; }));
    EXPECT_EQ(0, Peak(ReadFile(monitor), 0, beforeSine));

    // A bad file right behind a good beep is no reason to drop the connection it plays on.
    ExpectBeepHeard(monitor, *recorder, dir + "/noise.wav");

    // The server restarted under the player, as an update does: the next beep is heard.
    pulse->Stop(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(ExpectBeepHeardOnNewServer(pulse, "again.raw"));

    // No server at all: the beep is silent, and says nothing.
    pulse->Stop(SIGTERM);
    Beep(dir + "/sine.wav");
    Beep(dir + "/sine.wav");
    PumpEvents();
    script.Verify();

    // The server back after beeps that failed: the next beep is heard.
    ExpectBeepHeardOnNewServer(pulse, "back.raw");
}

TEST_F(BeepSoundTest, WithNoSoundServerAtStartTheToolkitsPlayerPlaysAndTheBeepReturnsAtOnce)
{
    // Nothing listens where PULSE_SERVER points, and the library may try no other way.
    const ScopedEnv serverOnly("CANBERRA_DRIVER", "pulse");
    const std::string sine = SineWav();
    WriteFile(dir + "/sine.wav", sine);
    ToolkitDevice device;
    const UseToolkitDevice swap(&device);
    BeepSound player;
    ReplaceBeepSound(&player);

    Beep(dir + "/sine.wav");
    ASSERT_EQ(1u, device.played.size());
    EXPECT_EQ(wxSOUND_ASYNC, device.played[0].flags);
    // The file's samples, behind its 44-byte header (the toolkit hands the device the
    // data chunk's own 8-byte header with them).
    EXPECT_EQ(kRate, device.played[0].rate);
    EXPECT_NE(std::string::npos, device.played[0].samples.find(sine.substr(44, kBytesPerSecond / 10)));
}
