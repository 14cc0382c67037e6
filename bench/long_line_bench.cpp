// Cost of showing one long line through ShowLine, by its length and its shape: a word
// without a blank, a word with a colour code before every character, and ordinary
// words. The time is the GUI thread's CPU from the call until the event loop has gone
// quiet, so the toolkit's layout and drawing of the line count with it: that is how
// long a line from the lobby keeps the window from answering. Each figure is the
// fastest of a few tries (a busy machine only ever adds time), each on an emptied view.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/textctrl.h>

#include "bench_support.h"
#include "gui/probe.h"
#include "mainwindow/ids.h"

namespace
{
const size_t kLengths[] = {10000, 100000, 300000, 1000000};
// A shape whose line takes longer than this is not tried at the next length: before
// the fix, a blank-free word of a million characters would take the better part of an
// hour.
constexpr double kGiveUpSeconds = 30;

double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Until the toolkit has had nothing to do for a while: the layout of a long paragraph
// may run in several idle passes.
void Settle()
{
    for (int quiet = 0; quiet < 10;)
    {
        const bool busy = wxTheApp->Pending();
        wxTheApp->Yield(true);
        quiet = busy ? 0 : quiet + 1;
        usleep(2000);
    }
}

struct Shape
{
    const char* name;
    // The received text of the given length.
    std::string (*make)(size_t length);
};

std::string BlankFree(size_t length)
{
    std::string text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// Every character in a colour of its own, two colours taking turns, so that each code
// is a real change.
std::string ColourEveryCharacter(size_t length)
{
    std::string text;
    text.reserve(length + 13);
    for (size_t i = 0; text.size() + 13 <= length; ++i)
        text += i % 2 == 0 ? "<0xFF00FF00>x" : "<0xFF0000FF>y";
    text.append(length - text.size(), 'z');
    return text;
}

std::string OrdinaryWords(size_t length)
{
    static const char* const kWords[] = {"the", "lobby", "is", "quiet", "tonight,", "anyone",
                                         "up", "for", "a", "round", "of", "Quorrin?"};
    std::string text;
    text.reserve(length + 16);
    for (size_t i = 0; text.size() < length; ++i)
    {
        text += kWords[i % (sizeof kWords / sizeof *kWords)];
        text += ' ';
    }
    text.resize(length);
    return text;
}

const Shape kShapes[] = {
    {"blank-free word", BlankFree},
    {"colour code every character", ColourEveryCharacter},
    {"ordinary words", OrdinaryWords},
};

int TriesAt(size_t length)
{
    return length <= 10000 ? 7 : length <= 100000 ? 3 : 2;
}

void DeleteChat(MainFrame& frame)
{
    wxCommandEvent event(wxEVT_MENU, ID_DELETE_CHAT);
    frame.ProcessWindowEvent(event);
    Settle();
}

// Seconds to show the line, or a negative number when it was not tried.
double TimeLine(MainFrame& frame, const wxString& text, int tries)
{
    double best = -1;
    for (int i = 0; i < tries; ++i)
    {
        DeleteChat(frame);
        const double start = ThreadSeconds();
        frame.ShowLine("<%0>: <%1>", "bob", text, "", "");
        Settle();
        const double spent = ThreadSeconds() - start;
        best = best < 0 ? spent : std::min(best, spent);
        if (spent > kGiveUpSeconds)
            break;
    }
    return best;
}

void PrintRatio(const char* what, double ratio, double target)
{
    std::printf("  %-58s %5.2fx (target at most %.2fx)%s\n", what, ratio, target,
                Verdict(ratio <= target));
}
} // namespace

int main(int, char** argv)
{
    const std::string workDir = StartBenchmarkToolkit(argv[0]);
    if (workDir.empty())
        return 2;
    auto* frame = new MainFrame("vexo2.1", wxDefaultPosition, wxSize(720, 480));
    frame->Show(true);
    Settle();
    // Untimed: fonts, glyph caches and the allocator warm for every shape alike.
    for (const Shape& shape : kShapes)
        TimeLine(*frame, wxString::FromUTF8(shape.make(10000)), 1);

    constexpr size_t kShapeCount = sizeof kShapes / sizeof *kShapes;
    constexpr size_t kLengthCount = sizeof kLengths / sizeof *kLengths;
    double seconds[kShapeCount][kLengthCount];
    for (size_t s = 0; s < kShapeCount; ++s)
    {
        bool giveUp = false;
        for (size_t l = 0; l < kLengthCount; ++l)
        {
            seconds[s][l] = -1;
            if (giveUp)
                continue;
            const wxString text = wxString::FromUTF8(kShapes[s].make(kLengths[l]));
            seconds[s][l] = TimeLine(*frame, text, TriesAt(kLengths[l]));
            giveUp = seconds[s][l] > kGiveUpSeconds;
            std::fprintf(stderr, "%s at %zu: %.3f s\n", kShapes[s].name, kLengths[l],
                         seconds[s][l]);
        }
    }

    std::printf("\nns of GUI-thread CPU per character to show one line (line and its layout)\n");
    std::printf("%-30s %12s %12s %12s %12s\n", "shape", "10k", "100k", "300k", "1M");
    for (size_t s = 0; s < kShapeCount; ++s)
    {
        std::printf("%-30s", kShapes[s].name);
        for (size_t l = 0; l < kLengthCount; ++l)
        {
            if (seconds[s][l] < 0)
                std::printf(" %12s", "not tried");
            else
                std::printf(" %12.0f", seconds[s][l] * 1e9 / kLengths[l]);
        }
        std::printf("\n");
    }
    const size_t ordinary = kShapeCount - 1;
    for (size_t s = 0; s < kShapeCount; ++s)
    {
        std::printf("%s:\n", kShapes[s].name);
        const double first = seconds[s][0] / kLengths[0];
        const double last = seconds[s][kLengthCount - 1] / kLengths[kLengthCount - 1];
        if (seconds[s][kLengthCount - 1] < 0)
            std::printf("  per character at 1M: not tried (too slow at a shorter length)%s\n",
                        Verdict(false));
        else
            PrintRatio("per character at 1M / at 10k", last / first, 1.5);
        if (s == ordinary)
            continue;
        for (size_t l = 0; l < kLengthCount; ++l)
        {
            if (seconds[s][l] < 0)
                continue;
            char what[80];
            std::snprintf(what, sizeof what, "against ordinary words at %zuk", kLengths[l] / 1000);
            PrintRatio(what, seconds[s][l] / seconds[ordinary][l], 2.0);
        }
    }

    frame->Destroy();
    Settle();
    return BenchmarkExitStatus(StopBenchmarkToolkit(workDir));
}
