// Reading "vexo.ini": the cost of a file by how many groups or entries it holds and in
// what order they come, and the cost of a damaged file against a sound one of as many
// lines. A file edited by hand or written by another tool need not list its groups in
// order, and the reading must not care: shuffled, the same groups must read within a
// small factor of the sorted ones, at every size. A damaged line is one more message
// for the log, which the window shows; the messages are kept here as the window's log
// keeps them until it shows them, so that their cost counts with the reading.
// Each figure is the engine alone (the window reads the file through nothing else), the
// fastest of a few tries of this thread's CPU time; the toolkit is started as for the
// other benchmarks, so that the log is the one a program has.
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include <wx/log.h>

#include "bench_support.h"
#include "settings/settings_store.h"

namespace
{
// A read that takes longer than this is not tried at the next size: before the fix,
// a million shuffled groups took minutes.
constexpr double kGiveUpSeconds = 30;

double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Keeps every message, as the window's log does until its next idle time.
class KeepingLog : public wxLog
{
public:
    std::vector<wxString> messages;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { messages.push_back(text); }
};

struct Reading
{
    double seconds = -1; // negative: not tried
    size_t messages = 0;
};

Reading TimeReading(const std::string& file, int tries)
{
    Reading best;
    for (int i = 0; i < tries; ++i)
    {
        KeepingLog log;
        wxLog* previous = wxLog::SetActiveTarget(&log);
        // The store's end comes at the close, not while the window waits for it.
        SettingsStore config;
        const double start = ThreadSeconds();
        config.ParseUtf8(file);
        const double spent = ThreadSeconds() - start;
        wxLog::SetActiveTarget(previous);
        if (best.seconds < 0 || spent < best.seconds)
            best = Reading{spent, log.messages.size()};
        if (spent > kGiveUpSeconds)
            break;
    }
    return best;
}

// Names that sort as their numbers do, in order or shuffled (the same names).
std::vector<std::string> Names(const char* prefix, size_t count, bool shuffled)
{
    std::vector<std::string> names;
    names.reserve(count);
    char name[32];
    for (size_t n = 0; n < count; ++n)
    {
        std::snprintf(name, sizeof name, "%s%07zu", prefix, n);
        names.emplace_back(name);
    }
    if (shuffled)
        std::shuffle(names.begin(), names.end(), std::mt19937(20240533));
    return names;
}

std::string GroupsFile(size_t count, bool shuffled)
{
    std::string file;
    for (const std::string& name : Names("group", count, shuffled))
        file += "[" + name + "]\nkey=1\n";
    return file;
}

std::string EntriesFile(size_t count, bool shuffled)
{
    std::string file = "[layout]\n";
    for (const std::string& name : Names("key", count, shuffled))
        file += name + "=1\n";
    return file;
}

std::string RepeatedLine(const std::string& line, size_t count)
{
    std::string file = "[layout]\n";
    file.reserve(file.size() + count * line.size());
    for (size_t n = 0; n < count; ++n)
        file += line;
    return file;
}

int TriesAt(size_t count)
{
    return count <= 300000 ? 3 : 1;
}

void PrintRatio(const char* what, double ratio, double target)
{
    std::printf("  %-58s %5.2fx (target at most %.2fx)%s\n", what, ratio, target, Verdict(ratio <= target));
}

struct OrderRow
{
    const char* what;
    std::string (*make)(size_t count, bool shuffled);
};

const OrderRow kOrderRows[] = {{"groups", GroupsFile}, {"entries in one group", EntriesFile}};
const size_t kCounts[] = {100000, 200000, 300000, 1000000};
constexpr size_t kHeldCount = 200000; // the size whose ratio is a target

constexpr size_t kDamagedLines = 100000;
} // namespace

int main(int, char** argv)
{
    const std::string workDir = StartBenchmarkToolkit(argv[0]);
    if (workDir.empty())
        return 2;

    std::printf("\nseconds of CPU to read a file, sorted and shuffled\n");
    std::printf("%-22s %8s %10s %10s %8s\n", "file", "count", "sorted", "shuffled", "ratio");
    bool allMet = true;
    for (const OrderRow& row : kOrderRows)
    {
        bool giveUp = false;
        for (size_t count : kCounts)
        {
            if (giveUp)
            {
                std::printf("%-22s %8zu %10s %10s\n", row.what, count, "not tried", "not tried");
                if (count == kHeldCount)
                    allMet = false;
                continue;
            }
            const double sorted = TimeReading(row.make(count, false), TriesAt(count)).seconds;
            const double shuffled = TimeReading(row.make(count, true), TriesAt(count)).seconds;
            giveUp = shuffled > kGiveUpSeconds;
            std::printf("%-22s %8zu %10.3f %10.3f %7.2fx\n", row.what, count, sorted, shuffled, shuffled / sorted);
            std::fflush(stdout);
            if (count == kHeldCount)
            {
                char what[80];
                std::snprintf(what, sizeof what, "%s: shuffled against sorted at %zuk", row.what, count / 1000);
                PrintRatio(what, shuffled / sorted, 2.0);
            }
        }
    }
    if (!allMet)
        std::printf("  a held size was not tried%s\n", Verdict(false));

    std::printf("\na damaged file of %zu lines against a sound one (distinct entries, in order)\n", kDamagedLines);
    const Reading sound = TimeReading(EntriesFile(kDamagedLines, false), 3);
    std::printf("  %-40s %8.3f s %8zu messages\n", "sound", sound.seconds, sound.messages);
    const struct
    {
        const char* what;
        std::string lines;
    } damaged[] = {{"the same \"k=v\" on every line", "k=v\n"},
                   {"no \"=\" on any line", "no equals sign\n"},
                   // Every marked line is one more entry of that name, and every plain
                   // one is looked for among all of them.
                   {"\"k=v\" and \"!k=v\" by turns", "k=v\n!k=v\n"}};
    for (const auto& row : damaged)
    {
        const size_t lines = static_cast<size_t>(std::count(row.lines.begin(), row.lines.end(), '\n'));
        const Reading reading = TimeReading(RepeatedLine(row.lines, kDamagedLines / lines), 3);
        std::printf("  %-40s %8.3f s %8zu messages\n", row.what, reading.seconds, reading.messages);
        char what[80];
        std::snprintf(what, sizeof what, "%s, against sound", row.what);
        PrintRatio(what, reading.seconds / sound.seconds, 2.0);
    }
    return BenchmarkExitStatus(StopBenchmarkToolkit(workDir));
}
