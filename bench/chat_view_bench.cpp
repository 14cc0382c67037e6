// Cost per shown line through ShowLine with about 1k, 10k and 100k lines already in the
// chat view, against the toolkit's floor measured in the same view in the same run: the
// toolkit work the same line needs at its cheapest, one append in the line's style and
// its two colour changes, nothing more.
//
// Two figures per line:
// - call alone: the calls of a burst of lines, before the toolkit catches up; the
//   targets apply to this one, the part of a line's cost that is ours;
// - with its frame: the line, then the event loop until the toolkit has laid it out
//   and drawn it, as for a line arriving from the socket; the waiting costs no CPU,
//   and the drawing is nearly all of it, so it is reported without a target.
// A growth target compares the program's growth with the floor's over the same levels in
// the same run, so that a machine that slows down between the levels misses nothing.
//
// Then the copy of one word out of the view of about 100 and of 100,000 lines, against the
// toolkit's own copy of it: a copy must cost what it copies, not what the view holds.
//
// Then peak memory with 100,000 lines shown, by ShowLine and by the floor, each in a
// fresh process of its own (the high-water mark of one process only grows).
//
// Both timings are the GUI thread's CPU time, which other processes on a busy machine disturb
// far less than the wall clock, and each is the tenth percentile of alternating batches
// that end at the level: a busy machine only ever adds time, so the fast end of the
// spread is the cleanest estimate.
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
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "bench_support.h"
#include "gui/probe.h"
#include "platform/gtk_text_view.h"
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

    // The least the toolkit must be asked for the same line: one append in the line's
    // style, then the two runs whose colour differs from it.
    void FloorLine()
    {
        const long start = view->GetLastPosition();
        view->SetDefaultStyle(wxTextAttr(wxColour(140, 159, 187), ChatBackgroundColour(), font));
        view->AppendText("[12:00:00] bob enters the channel\n");
        view->SetStyle(start, start + 11, wxTextAttr(wxColour(0, 255, 0), wxNullColour, wxNullFont));
        view->SetStyle(start + 11, start + 14,
                       wxTextAttr(wxColour(232, 83, 33), wxNullColour, wxNullFont));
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
    long firstLines; // lines in view when the timed rounds begin and end
    long lastLines;
    Figures framed;
    Figures burst;
};

void PrintRatio(const char* what, double ratio, double target)
{
    std::printf("  %-30s %5.2fx (target at most %.2fx)%s\n", what, ratio, target,
                Verdict(ratio <= target));
}

// The program's growth between two levels against the floor's between the same two.
void PrintGrowth(const char* what, double growth, double floorGrowth, double target)
{
    const double relative = growth / floorGrowth;
    std::printf("  %-30s %5.2fx, the floor %5.2fx: %5.2fx of its growth (target at most %.2fx)%s\n",
                what, growth, floorGrowth, relative, target, Verdict(relative <= target));
}

void Report(const std::vector<Level>& levels)
{
    std::printf("\nus of GUI-thread CPU per shown line\n");
    std::printf("lines in view    call alone                   with its frame\n");
    std::printf("                 ShowLine  floor   ratio      ShowLine  floor   ratio\n");
    for (const Level& l : levels)
        std::printf("%6ld-%-6ld    %8.1f  %6.1f  %5.2f      %8.1f  %6.1f  %5.2f\n", l.firstLines,
                    l.lastLines, l.burst.showLine, l.burst.floor, l.burst.showLine / l.burst.floor,
                    l.framed.showLine, l.framed.floor, l.framed.showLine / l.framed.floor);

    const Level& first = levels.front();
    const Level& last = levels.back();
    std::printf("call alone:\n");
    PrintGrowth("ShowLine at 100k / at 1k", last.burst.showLine / first.burst.showLine,
                last.burst.floor / first.burst.floor, 1.2);
    PrintRatio("ShowLine / floor at 100k", last.burst.showLine / last.burst.floor, 1.3);
    std::printf("with its frame (no target):\n");
    std::printf("  %-30s %5.2fx\n", "ShowLine at 100k / at 1k",
                last.framed.showLine / first.framed.showLine);
    std::printf("  %-30s %5.2fx\n", "ShowLine / floor at 100k",
                last.framed.showLine / last.framed.floor);
}

constexpr int kCopyRounds = 61; // copies of each kind per level, alternating
constexpr long kFewLines = 100;

// A copy of one word ("bob" in the view's middle line), read back as a paste reads it:
// the program's, the primary selection (as a clipboard manager reads it at every change
// of the selection) and the keyboard's copy to the clipboard; and the floor, the toolkit's
// own text of the same selection set on the clipboard.
struct Copier
{
    wxTextCtrl* view;
    GtkTextView* native;
    GtkClipboard* clipboard;
    GtkClipboard* primary;
    bool wrong = false; // a copy held something else

    std::pair<long, long> Word() const
    {
        const long from = view->XYToPosition(11, view->GetNumberOfLines() / 2);
        return {from, from + 3};
    }

    void Check(GtkClipboard* from)
    {
        gchar* text = gtk_clipboard_wait_for_text(from);
        wrong = wrong || text == nullptr || std::string(text) != "bob";
        g_free(text);
    }

    void Program()
    {
        const auto [from, to] = Word();
        view->SetSelection(from, to);
        Check(primary);
        g_signal_emit_by_name(native, "copy-clipboard");
        Check(clipboard);
        view->SetSelection(to, to);
    }

    void Floor()
    {
        const auto [from, to] = Word();
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(native);
        GtkTextIter begin, end;
        gtk_text_buffer_get_iter_at_offset(buffer, &begin, from);
        gtk_text_buffer_get_iter_at_offset(buffer, &end, to);
        gtk_text_buffer_select_range(buffer, &begin, &end);
        gchar* text = gtk_text_buffer_get_text(buffer, &begin, &end, TRUE);
        gtk_clipboard_set_text(clipboard, text, -1);
        g_free(text);
        Check(clipboard);
        gtk_text_buffer_select_range(buffer, &end, &end);
    }
};

struct CopyFigures
{
    double copy;
    double floor;
};

struct CopyLevel
{
    long lines;
    CopyFigures cpu;    // us of GUI-thread CPU, the tenth percentile
    CopyFigures wallMs; // the median, the X server's round trips included
};

CopyLevel MeasureCopies(Copier& copier)
{
    for (int i = 0; i < 5; ++i)
    {
        copier.Program();
        copier.Floor();
    }
    std::vector<double> cpu[2], wall[2];
    for (int round = 0; round < kCopyRounds; ++round)
    {
        for (int kind = 0; kind < 2; ++kind)
        {
            const auto wallStart = std::chrono::steady_clock::now();
            const double start = ThreadMicroseconds();
            kind == 0 ? copier.Program() : copier.Floor();
            cpu[kind].push_back(ThreadMicroseconds() - start);
            wall[kind].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                    .count());
        }
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return {copier.view->GetNumberOfLines() - 1,
            {TenthPercentile(cpu[0]), TenthPercentile(cpu[1])},
            {median(wall[0]), median(wall[1])}};
}

void ReportCopies(const CopyLevel& few, const CopyLevel& many, bool wrong)
{
    std::printf("\ncopy of one word, read back from the primary selection and the clipboard\n");
    std::printf("lines in view    us of GUI-thread CPU        ms of wall clock (median)\n");
    std::printf("                 copy      floor   ratio      copy      floor\n");
    for (const CopyLevel& l : {few, many})
        std::printf("%13ld    %8.1f  %6.1f  %5.2f      %8.2f  %6.2f\n", l.lines, l.cpu.copy,
                    l.cpu.floor, l.cpu.copy / l.cpu.floor, l.wallMs.copy, l.wallMs.floor);
    PrintGrowth("copy at 100k / at 100", many.cpu.copy / few.cpu.copy,
                many.cpu.floor / few.cpu.floor, 3.0);
    if (wrong)
        std::printf("  a copy did not hold the word%s\n", Verdict(false));
}

constexpr long kMemoryLines = 100000;

// In a process of its own: shows kMemoryLines lines one way and prints the peak.
int MeasureMemory(Writer& writer, bool floor)
{
    for (long i = 0; i < kMemoryLines; ++i)
    {
        if (floor)
            writer.FloorLine();
        else
            writer.ShowLine();
        if (i % 100 == 0)
            wxTheApp->Yield(true);
    }
    RunFrame();
    std::printf("%ld %ld %zu\n", StatusKilobytes("VmHWM"), writer.Lines(),
                MainFrameProbe::HtmlLogUtf8(*writer.frame).size());
    return 0;
}

struct Peak
{
    long kb = -1;
    long lines = 0;
    size_t htmlLogBytes = 0;
};

Peak RunMemoryProcess(const char* way)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    Peak peak;
    if (length <= 0)
        return peak;
    self[length] = '\0';
    const std::string command = std::string("'") + self + "' --memory " + way;
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        return peak;
    if (std::fscanf(child, "%ld %ld %zu", &peak.kb, &peak.lines, &peak.htmlLogBytes) != 3)
        peak.kb = -1;
    pclose(child);
    return peak;
}

void ReportMemory()
{
    const Peak floor = RunMemoryProcess("floor");
    const Peak shown = RunMemoryProcess("showline");
    if (floor.kb <= 0 || shown.kb <= 0)
    {
        std::printf("\npeak memory: not measured (the child process failed)%s\n", Verdict(false));
        return;
    }
    std::printf("\npeak memory (VmHWM) with %ld lines in the view, each in a fresh process\n",
                shown.lines);
    std::printf("  ShowLine %.1f MiB (the HTML log text takes %.1f MiB), floor %.1f MiB\n",
                shown.kb / 1024.0, shown.htmlLogBytes / 1048576.0, floor.kb / 1024.0);
    PrintRatio("ShowLine / floor", static_cast<double>(shown.kb) / floor.kb, 1.15);
}
} // namespace

int main(int argc, char** argv)
{
    const bool memoryOnly = argc == 3 && std::string(argv[1]) == "--memory";
    const std::string workDir = StartBenchmarkToolkit(argv[0]);
    if (workDir.empty())
        return 2;

    auto* frame = new MainFrame("vexo2.1", wxDefaultPosition, wxSize(720, 480));
    frame->Show(true);
    RunFrame();
    if (memoryOnly)
    {
        Writer writer{frame, MainFrameProbe::ChatView(*frame),
                      MainFrameProbe::FontData(*frame).GetChosenFont()};
        const int status = MeasureMemory(writer, std::string(argv[2]) == "floor");
        std::fflush(stdout);
        // Quick way out: tearing down a view of 100,000 lines measures nothing.
        if (chdir("/") == 0)
            wxFileName::Rmdir(workDir, wxPATH_RMDIR_RECURSIVE);
        std::_Exit(status);
    }

    Writer writer{frame, MainFrameProbe::ChatView(*frame),
                  MainFrameProbe::FontData(*frame).GetChosenFont()};
    GtkTextView* native = NativeTextView(*writer.view);
    Copier copier{writer.view, native,
                  gtk_widget_get_clipboard(GTK_WIDGET(native), GDK_SELECTION_CLIPBOARD),
                  gtk_widget_get_clipboard(GTK_WIDGET(native), GDK_SELECTION_PRIMARY)};
    while (writer.Lines() < kFewLines)
        writer.ShowLine();
    RunFrame();
    const CopyLevel fewCopies = MeasureCopies(copier);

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
        // Untimed rounds first, the same for both, so that caches, fonts and the
        // allocator are warm.
        for (int i = 0; i < 5; ++i)
        {
            writer.Framed([&] { writer.ShowLine(); });
            writer.Framed([&] { writer.FloorLine(); });
            writer.Burst([&] { writer.ShowLine(); });
            writer.Burst([&] { writer.FloorLine(); });
        }
        const long firstLines = writer.Lines();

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
        levels.push_back({firstLines, writer.Lines(),
                          {TenthPercentile(framedShow), TenthPercentile(framedFloor)},
                          {TenthPercentile(burstShow), TenthPercentile(burstFloor)}});
    }
    const CopyLevel manyCopies = MeasureCopies(copier);
    Report(levels);
    ReportCopies(fewCopies, manyCopies, copier.wrong);
    ReportMemory();

    frame->Destroy();
    RunFrame();
    return BenchmarkExitStatus(StopBenchmarkToolkit(workDir));
}
