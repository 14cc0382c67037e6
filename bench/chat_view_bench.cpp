// Cost per shown line through ShowLine with 1k, 10k and 100k lines already in the chat
// view, against the toolkit's floor measured in the same view in the same run: the
// same runs written with one SetDefaultStyle and one AppendText each, nothing more.
//
// Two figures per line:
// - with its frame: the line, then the event loop until the toolkit has laid it out
//   and drawn it, as for a line arriving from the socket; the waiting costs no CPU;
// - call alone: the calls of a burst of lines, before the toolkit catches up.
// Both are the GUI thread's CPU time, which other processes on a busy machine disturb
// far less than the wall clock, and each is the tenth percentile of alternating batches
// that end at the level: a busy machine only ever adds time, so the fast end of the
// spread is the cleanest estimate.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "bench_support.h"
#include "gui/probe.h"
#include "text/colour_wx.h"

namespace
{

const char* const kTemplate =
    "<0xFF00FF00>[12:00:00] <0xFF2153E8><%0><0xFFBB9F8C> enters the channel";
constexpr int kFramedRounds = 21;  // batches of each kind per level, alternating
constexpr int kFramedBatch = 10;   // lines per batch, each with its frame
constexpr int kBurstRounds = 41;
constexpr int kBurstBatch = 10;    // lines per batch of calls alone
const int kLevels[] = {1000, 10000, 100000};

double ThreadMicroseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

// The toolkit draws at most one frame per 1/60 s; 20 ms in the loop lets one pass.
void RunFrame()
{
    for (int i = 0; i < 4; ++i)
    {
        wxTheApp->Yield(true);
        usleep(5000);
    }
}

struct Writer
{
    MainFrame* frame;
    wxTextCtrl* view;
    wxFont font;

    void ShowLine() { frame->ShowLine(kTemplate, "bob", "", "", ""); }

    // What ShowLine must ask of the toolkit for the same line.
    void FloorLine()
    {
        view->SetDefaultStyle(wxTextAttr(wxColour(140, 159, 187), ChatBackgroundColour(), font));
        view->SetDefaultStyle(wxTextAttr(wxColour(0, 255, 0), wxNullColour, wxNullFont));
        view->AppendText("[12:00:00] ");
        view->SetDefaultStyle(wxTextAttr(wxColour(232, 83, 33), wxNullColour, wxNullFont));
        view->AppendText("bob");
        view->SetDefaultStyle(wxTextAttr(wxColour(140, 159, 187), wxNullColour, wxNullFont));
        view->AppendText(" enters the channel\n");
    }

    template <typename Line>
    double Framed(Line line)
    {
        const double start = ThreadMicroseconds();
        for (int i = 0; i < kFramedBatch; ++i)
        {
            line();
            RunFrame();
        }
        return (ThreadMicroseconds() - start) / kFramedBatch;
    }

    template <typename Line>
    double Burst(Line line)
    {
        const double start = ThreadMicroseconds();
        for (int i = 0; i < kBurstBatch; ++i)
            line();
        const double spent = (ThreadMicroseconds() - start) / kBurstBatch;
        RunFrame();
        return spent;
    }

    long Lines() const { return view->GetNumberOfLines() - 1; }
};

double TenthPercentile(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 10];
}


struct Figures
{
    double showLine;
    double floor;
};

struct Level
{
    int lines;
    Figures framed;
    Figures burst;
};

void PrintRatio(const char* what, double ratio, double target)
{
    std::printf("  %-30s %5.2fx (target at most %.2fx)%s\n", what, ratio, target,
                ratio <= target ? "" : "  MISSED");
}

struct Memory
{
    long startKb;
    long peakKb;
    size_t htmlLogBytes;
};

void Report(const std::vector<Level>& levels, const Memory& memory, long lines)
{
    std::printf("\nus of GUI-thread CPU per shown line\n");
    std::printf("               with its frame                 call alone\n");
    std::printf("lines in view  ShowLine  floor   ratio        ShowLine  floor   ratio\n");
    for (const Level& l : levels)
        std::printf("%13d  %8.1f  %6.1f  %5.2f        %8.1f  %6.1f  %5.2f\n", l.lines,
                    l.framed.showLine, l.framed.floor, l.framed.showLine / l.framed.floor,
                    l.burst.showLine, l.burst.floor, l.burst.showLine / l.burst.floor);

    const Level& first = levels.front();
    const Level& last = levels.back();
    const struct
    {
        const char* title;
        Figures Level::*figures;
    } kinds[] = {{"with its frame", &Level::framed}, {"call alone", &Level::burst}};
    for (const auto& kind : kinds)
    {
        const Figures& at1k = first.*kind.figures;
        const Figures& at100k = last.*kind.figures;
        std::printf("%s:\n", kind.title);
        PrintRatio("ShowLine at 100k / at 1k", at100k.showLine / at1k.showLine, 1.2);
        PrintRatio("ShowLine / floor at 100k", at100k.showLine / at100k.floor, 1.3);
        std::printf("  %-30s %5.2fx\n", "floor at 100k / at 1k", at100k.floor / at1k.floor);
    }
    std::printf("\npeak memory (VmHWM) with %ld lines in the view: %.1f MiB\n", lines,
                memory.peakKb / 1024.0);
    std::printf("  (at start %.1f MiB; the HTML log text takes %.1f MiB)\n",
                memory.startKb / 1024.0, memory.htmlLogBytes / 1048576.0);
}
} // namespace

int main(int, char** argv)
{
    const std::string workDir = StartBenchmarkToolkit(argv[0]);
    if (workDir.empty())
        return 2;

    auto* frame = new MainFrame("vexo2.1", wxDefaultPosition, wxSize(720, 480));
    frame->Show(true);
    RunFrame();

    const long startKb = StatusKilobytes("VmHWM");
    Writer writer{frame, MainFrameProbe::ChatView(*frame),
                  MainFrameProbe::FontData(*frame).GetChosenFont()};
    std::vector<Level> levels;
    for (const int level : kLevels)
    {
        const long fillTo = level - kFramedRounds * kFramedBatch - kBurstRounds * kBurstBatch - 100;
        for (long shown = writer.Lines(); shown < fillTo; ++shown)
        {
            writer.ShowLine();
            if (shown % 100 == 0)
                wxTheApp->Yield(true);
        }
        // Untimed rounds first, so that caches, fonts and the allocator are warm.
        for (int i = 0; i < 5; ++i)
        {
            writer.Framed([&] { writer.ShowLine(); });
            writer.Burst([&] { writer.FloorLine(); });
        }

        std::vector<double> framedShow, framedFloor, burstShow, burstFloor;
        for (int round = 0; round < kBurstRounds; ++round)
        {
            if (round < kFramedRounds)
            {
                framedShow.push_back(writer.Framed([&] { writer.ShowLine(); }));
                framedFloor.push_back(writer.Framed([&] { writer.FloorLine(); }));
            }
            burstShow.push_back(writer.Burst([&] { writer.ShowLine(); }));
            burstFloor.push_back(writer.Burst([&] { writer.FloorLine(); }));
        }
        levels.push_back({level, {TenthPercentile(framedShow), TenthPercentile(framedFloor)},
                          {TenthPercentile(burstShow), TenthPercentile(burstFloor)}});
        std::fprintf(stderr, "measured with %ld lines in the view\n", writer.Lines());
    }
    const std::string& log = MainFrameProbe::HtmlLogUtf8(*frame);
    const Memory memory{startKb, StatusKilobytes("VmHWM"), log.size()};
    Report(levels, memory, writer.Lines());

    frame->Destroy();
    RunFrame();
    if (chdir("/") != 0)
        return 2;
    wxFileName::Rmdir(workDir, wxPATH_RMDIR_RECURSIVE);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
