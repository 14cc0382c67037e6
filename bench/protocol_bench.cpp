// A burst of channel messages from the lobby: the test lobby sends 100,000 "/send"
// lines in one write, and the time runs until the last of them is in the chat view,
// through the socket, the framing, the dispatcher and ShowLine. In the same run, the
// chat view's floor: the same lines as bare AppendText calls with one SetDefaultStyle
// each. Peak memory is the resident high-water mark of each phase, reset in between.
// The two phases alternate for a few rounds and the medians are reported: wall time,
// and the CPU time of this process (the lobby's thread included, the X server not),
// which a busy machine disturbs less.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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
constexpr int kRounds = 3;
using Clock = std::chrono::steady_clock;

void TurnEventLoop()
{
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

struct Phase
{
    double seconds;
    double cpuSeconds;
    long startKb;
    long peakKb;
};

// Starts the clocks and the memory mark; Stop gives the phase.
class Measure
{
public:
    Measure()
    {
        ResetPeakMemory();
        m_startKb = StatusKilobytes("VmRSS");
        m_cpu = CpuSeconds();
        m_wall = Clock::now();
    }

    Phase Stop() const
    {
        return {std::chrono::duration<double>(Clock::now() - m_wall).count(), CpuSeconds() - m_cpu,
                m_startKb, StatusKilobytes("VmHWM")};
    }

private:
    long m_startKb;
    double m_cpu;
    Clock::time_point m_wall;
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

Phase Floor(MainFrame& frame)
{
    wxTextCtrl* view = MainFrameProbe::ChatView(frame);
    const wxTextAttr style(wxColour(140, 159, 187), ChatBackgroundColour(),
                           MainFrameProbe::FontData(frame).GetChosenFont());
    const Measure measure;
    for (int i = 0; i < kLines; ++i)
    {
        view->SetDefaultStyle(style);
        view->AppendText("bob: " + MessageText(i) + "\n");
    }
    TurnEventLoop();
    return measure.Stop();
}

Phase Protocol(MainFrame& frame, testlobby::TestLobby& lobby)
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
    lobby.SendLines(lines);
    if (!PumpUntil([&] { return !recent.empty() && recent.Last() == "last"; }, 600))
        std::fprintf(stderr, "the last line never came\n");
    TurnEventLoop();
    return measure.Stop();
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
    std::printf("round %d %-20s %7.3f s wall %7.3f s CPU   RSS %7ld kB at start, peak %7ld kB\n",
                round + 1, name, p.seconds, p.cpuSeconds, p.startKb, p.peakKb);
}

void PrintMedian(const char* name, const std::vector<Phase>& phases)
{
    const double wall = Median(phases, [](const Phase& p) { return p.seconds; });
    const double cpu = Median(phases, [](const Phase& p) { return p.cpuSeconds; });
    std::printf("median  %-20s %7.3f s wall (%5.1f us/line) %7.3f s CPU (%5.1f us/line)\n", name,
                wall, wall * 1e6 / kLines, cpu, cpu * 1e6 / kLines);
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
    bool complete = true;
    for (int round = 0; round < kRounds; ++round)
    {
        view->Clear();
        Settle();
        floors.push_back(Floor(*frame));
        view->Clear();
        Settle();
        bursts.push_back(Protocol(*frame, lobby));
        complete = complete && view->GetValue().EndsWith("last: " + MessageText(kLines - 1) + "\n");
    }

    std::printf("%d lines, one write from the test lobby%s\n", kLines,
                complete ? "" : " (INCOMPLETE: a last line is missing)");
    // Memory the toolkit keeps after Clear is reused by the next round, and the HTML log
    // only grows: the first round's peaks are the ones of a fresh window.
    for (int round = 0; round < kRounds; ++round)
    {
        PrintRound(round, "floor (AppendText)", floors[round]);
        PrintRound(round, "lobby to chat view", bursts[round]);
    }
    PrintMedian("floor (AppendText)", floors);
    PrintMedian("lobby to chat view", bursts);
    const auto wall = [](const Phase& p) { return p.seconds; };
    const auto cpu = [](const Phase& p) { return p.cpuSeconds; };
    std::printf("lobby / floor: %.2f times the wall time, %.2f times the CPU time\n",
                Median(bursts, wall) / Median(floors, wall), Median(bursts, cpu) / Median(floors, cpu));

    frame->Destroy();
    for (int i = 0; i < 20; ++i)
        TurnEventLoop();
    lobby.Stop();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return complete ? 0 : 1;
}
