/*
 * Starts the toolkit without a main of its own and moves the process into a fresh temporary
 * directory that also serves as home and config root, then undoes both at the end. Memory figures
 * come from /proc/self/status. Verdict records any missed target in a flag that
 * BenchmarkExitStatus reads, so every Verdict call must come before it.
 */
#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{
// Set only by Verdict and never cleared.
bool g_missed = false;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

std::string StartBenchmarkToolkit(char* programName)
{
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    char* wxArgv[] = {programName, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return std::string();
    }
    wxTheApp->CallOnInit();

    // mkdtemp fills in the X's in place, so workDir points into this array; returning it copies it
    // into a std::string.
    char pattern[] = "/tmp/vexo-bench-XXXXXX";
    const char* workDir = mkdtemp(pattern);
    if (workDir == nullptr || chdir(workDir) != 0)
        return std::string();
    setenv("HOME", workDir, 1);
    setenv("XDG_CONFIG_HOME", (std::string(workDir) + "/config").c_str(), 1);
    std::ofstream("vexo.ini").close();
    return workDir;
}

bool StopBenchmarkToolkit(const std::string& workDir)
{
    // The directory is left before it is removed.
    if (chdir("/") != 0)
        return false;
    wxFileName::Rmdir(workDir, wxPATH_RMDIR_RECURSIVE);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return true;
}

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

const char* Verdict(bool met)
{
    if (met)
        return "";
    g_missed = true;
    return "  MISSED";
}

int BenchmarkExitStatus(bool stopped)
{
    if (!stopped)
        return 2;
    return g_missed ? 1 : 0;
}
