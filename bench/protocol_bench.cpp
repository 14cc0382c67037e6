// A burst of channel messages from the lobby: the test lobby sends 100,000 "/send"
// lines in one write, and the time runs until the last of them is in the chat view,
// through the socket, the framing, the dispatcher and ShowLine. While the burst runs, a
// thread posts a key event to the input line every few milliseconds; the time from
// posting to the input line's handler is the latency a user typing during the burst
// would feel (median and maximum over the burst). Next to it, the CPU time the GUI
// thread spent while each key waited: on a busy machine the wall time also holds the
// time the thread was not running at all, and this shows what our handlers took.
// In the same run, the chat view's floor: the same lines as bare AppendText calls with
// one SetDefaultStyle each, turning the event loop as often as the burst did (spread
// evenly over the lines), so both sides pay the same redraws and layout between turns.
// Peak memory is the resident high-water mark of each phase, reset in between. The two
// phases alternate for a few rounds and the medians are reported: wall time, and the
// CPU time of this process (the lobby's thread included, the X server not), which a
// busy machine disturbs less.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "bench_support.h"
#include "gui/probe.h"
#include "test_lobby.h"
#include "text/colour_wx.h"

namespace
{

constexpr int kLines = 100000;
constexpr int kRounds = 5;
constexpr auto kKeyInterval = std::chrono::milliseconds(5);
using Clock = std::chrono::steady_clock;

// Counts the turns, so that the floor can be given as many.
long g_turns = 0;

void TurnEventLoop()
{
    ++g_turns;
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
}

// Sets the high-water mark back to the current resident size (Linux 4.0 and later).
bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

wxString MessageText(int i)
{
    return wxString::Format("message number %d from the burst", i);
}

double CpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Phase
{
    double seconds;
    double cpuSeconds;
    long startKb;
    long peakKb;
    long turns;
};

// Starts the clocks and the memory mark; Stop gives the phase.
class Measure
{
public:
    Measure()
    {
        ResetPeakMemory();
        m_startKb = StatusKilobytes("VmRSS");
        m_turns = g_turns;
        m_cpu = CpuSeconds();
        m_wall = Clock::now();
    }

    Phase Stop() const
    {
        return {std::chrono::duration<double>(Clock::now() - m_wall).count(), CpuSeconds() - m_cpu,
                m_startKb, StatusKilobytes("VmHWM"), g_turns - m_turns};
    }

private:
    long m_startKb;
    long m_turns;
    double m_cpu;
    Clock::time_point m_wall;
};

// Posts key events to the input line from a thread of its own, as a typing user's keys
// would queue up, and notes how long each waited for the input line's handler.
class KeyLatency
{
public:
    // Made on the GUI thread.
    explicit KeyLatency(wxTextCtrl* inputLine) : m_inputLine(inputLine)
    {
        pthread_getcpuclockid(pthread_self(), &m_guiClock);
        m_inputLine->Bind(wxEVT_KEY_DOWN, &KeyLatency::OnKey, this);
    }
    ~KeyLatency() { m_inputLine->Unbind(wxEVT_KEY_DOWN, &KeyLatency::OnKey, this); }

    void Start()
    {
        m_stop = false;
        m_thread = std::thread([this] {
            while (!m_stop)
            {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_posted.push_back({Clock::now(), GuiCpuMs()});
                }
                auto* key = new wxKeyEvent(wxEVT_KEY_DOWN);
                key->m_keyCode = 'a';
                key->SetEventObject(m_inputLine);
                wxQueueEvent(m_inputLine, key);
                std::this_thread::sleep_for(kKeyInterval);
            }
        });
    }

    // Stops posting; the keys still queued are handled by the caller's loop turns.
    void Stop()
    {
        m_stop = true;
        m_thread.join();
    }

    bool AllHandled()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_posted.empty();
    }

    // Milliseconds each key waited, and the GUI thread's CPU milliseconds meanwhile, in
    // the order they were posted; clears the samples.
    std::vector<double> TakeWaits() { return std::move(m_waited); }
    std::vector<double> TakeGuiCpu() { return std::move(m_guiCpu); }

private:
    struct Posted
    {
        Clock::time_point wall;
        double guiCpuMs;
    };

    double GuiCpuMs() const
    {
        timespec now;
        clock_gettime(m_guiClock, &now);
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }

    void OnKey(wxKeyEvent&)
    {
        const Clock::time_point now = Clock::now();
        const double cpu = GuiCpuMs();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_posted.empty())
            return;
        m_waited.push_back(Milliseconds(now - m_posted.front().wall));
        m_guiCpu.push_back(cpu - m_posted.front().guiCpuMs);
        m_posted.pop_front();
    }

    wxTextCtrl* m_inputLine;
    clockid_t m_guiClock{};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::deque<Posted> m_posted;
    std::vector<double> m_waited;
    std::vector<double> m_guiCpu;
};

// Pumps until the condition holds; false when the deadline passes first.
template <typename Condition>
bool PumpUntil(Condition done, int timeoutSeconds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    while (!done())
    {
        if (Clock::now() > deadline)
            return false;
        TurnEventLoop();
    }
    return true;
}

// The lines appended bare, with `turns` turns of the event loop spread evenly among them.
Phase Floor(MainFrame& frame, long turns)
{
    wxTextCtrl* view = MainFrameProbe::ChatView(frame);
    const wxTextAttr style(wxColour(140, 159, 187), ChatBackgroundColour(),
                           MainFrameProbe::FontData(frame).GetChosenFont());
    const Measure measure;
    long turned = 0;
    for (int i = 0; i < kLines; ++i)
    {
        view->SetDefaultStyle(style);
        view->AppendText("bob: " + MessageText(i) + "\n");
        for (; turned < turns * (i + 1) / kLines; ++turned)
            TurnEventLoop();
    }
    TurnEventLoop();
    return measure.Stop();
}

Phase Protocol(MainFrame& frame, testlobby::TestLobby& lobby, KeyLatency& keys)
{
    std::vector<std::string> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines - 1; ++i)
        lines.push_back("/send bob \"" + std::string(MessageText(i).utf8_str()) + "\"");
    // A sender of its own marks the last line: the newest recent name is read in no time.
    lines.push_back("/send last \"" + std::string(MessageText(kLines - 1).utf8_str()) + "\"");
    wxArrayString& recent = MainFrameProbe::RecentNames(frame);
    recent.Clear();

    const Measure measure;
    keys.Start();
    lobby.SendLines(lines);
    if (!PumpUntil([&] { return !recent.empty() && recent.Last() == "last"; }, 600))
        std::fprintf(stderr, "the last line never came\n");
    keys.Stop();
    TurnEventLoop();
    Phase phase = measure.Stop();
    // The turn that handles the last keys does not count: the floor gets the burst's turns.
    PumpUntil([&] { return keys.AllHandled(); }, 60);
    return phase;
}

template <typename Field>
double Median(const std::vector<Phase>& phases, Field field)
{
    std::vector<double> values;
    for (const Phase& phase : phases)
        values.push_back(field(phase));
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintRound(int round, const char* name, const Phase& p)
{
    std::printf("round %d %-20s %7.3f s wall %7.3f s CPU %7ld turns   RSS %7ld kB at start, "
                "peak %7ld kB\n",
                round + 1, name, p.seconds, p.cpuSeconds, p.turns, p.startKb, p.peakKb);
}

void PrintMedian(const char* name, const std::vector<Phase>& phases)
{
    const double wall = Median(phases, [](const Phase& p) { return p.seconds; });
    const double cpu = Median(phases, [](const Phase& p) { return p.cpuSeconds; });
    std::printf("median  %-20s %7.3f s wall (%5.1f us/line) %7.3f s CPU (%5.1f us/line)\n", name,
                wall, wall * 1e6 / kLines, cpu, cpu * 1e6 / kLines);
}

void PrintLatency(const char* name, std::vector<double> samples)
{
    if (samples.empty())
    {
        std::printf("%s: no key was handled\n", name);
        return;
    }
    std::sort(samples.begin(), samples.end());
    std::printf("%s: %zu keys, median %.1f ms, maximum %.1f ms\n", name, samples.size(),
                samples[samples.size() / 2], samples.back());
}

void Settle()
{
    for (int i = 0; i < 20; ++i)
        TurnEventLoop();
}
} // namespace

int main(int, char** argv)
{
    const std::string workDir = StartBenchmarkToolkit(argv[0]);
    if (workDir.empty())
        return 2;

    testlobby::TestLobby lobby;
    lobby.AcceptAll();
    if (!lobby.Start())
    {
        std::fprintf(stderr, "cannot start the test lobby\n");
        return 2;
    }

    auto* frame = new MainFrame("vexo2.1", wxDefaultPosition, wxSize(720, 480));
    frame->Show(true);
    for (int i = 0; i < 20; ++i)
        TurnEventLoop();

    frame->ConnectToServer("bench", "bench", "127.0.0.1", wxString::Format("%u", lobby.Port()));
    if (!PumpUntil([&] { return lobby.LoggedIn() && lobby.AllSent(); }, 30))
    {
        std::fprintf(stderr, "no login\n");
        return 1;
    }
    Settle();

    wxTextCtrl* view = MainFrameProbe::ChatView(*frame);
    std::vector<Phase> floors, bursts;
    std::vector<std::vector<double>> latencies, guiCpu;
    bool complete = true;
    {
        KeyLatency keys(MainFrameProbe::InputLine(*frame));
        for (int round = 0; round < kRounds; ++round)
        {
            view->Clear();
            Settle();
            bursts.push_back(Protocol(*frame, lobby, keys));
            latencies.push_back(keys.TakeWaits());
            guiCpu.push_back(keys.TakeGuiCpu());
            complete =
                complete && view->GetValue().EndsWith("last: " + MessageText(kLines - 1) + "\n");
            view->Clear();
            Settle();
            floors.push_back(Floor(*frame, bursts.back().turns));
        }
    }

    std::printf("%d lines, one write from the test lobby%s\n", kLines,
                complete ? "" : " (INCOMPLETE: a last line is missing)");
    // Memory the toolkit keeps after Clear is reused by the next round, and the HTML log
    // only grows: the first round's peaks are the ones of a fresh window.
    std::vector<double> allLatencies, allGuiCpu;
    for (int round = 0; round < kRounds; ++round)
    {
        PrintRound(round, "lobby to chat view", bursts[round]);
        PrintRound(round, "floor (AppendText)", floors[round]);
        PrintLatency("        key latency during the burst", latencies[round]);
        PrintLatency("        GUI thread's CPU time while a key waited", guiCpu[round]);
        allLatencies.insert(allLatencies.end(), latencies[round].begin(), latencies[round].end());
        allGuiCpu.insert(allGuiCpu.end(), guiCpu[round].begin(), guiCpu[round].end());
    }
    PrintMedian("lobby to chat view", bursts);
    PrintMedian("floor (AppendText)", floors);
    const auto wall = [](const Phase& p) { return p.seconds; };
    const auto cpu = [](const Phase& p) { return p.cpuSeconds; };
    std::printf("lobby / floor: %.2f times the wall time, %.2f times the CPU time\n",
                Median(bursts, wall) / Median(floors, wall), Median(bursts, cpu) / Median(floors, cpu));
    PrintLatency("key latency during the bursts, all rounds", allLatencies);
    PrintLatency("GUI thread's CPU time while a key waited, all rounds", allGuiCpu);

    frame->Destroy();
    for (int i = 0; i < 20; ++i)
        TurnEventLoop();
    lobby.Stop();
    return StopBenchmarkToolkit(workDir) && complete ? 0 : 1;
}
