// A burst of channel messages from the lobby: the test lobby sends 100,000 "/send"
// lines in one write, and the time runs until the last of them is in the chat view,
// through the socket, the framing, the dispatcher and ShowLine. In the same run, the
// chat view's floor: the same lines as bare AppendText calls with one SetDefaultStyle
// each. Peak memory is the resident high-water mark of each phase, reset in between.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/textctrl.h>

#include "gui/probe.h"
#include "test_lobby.h"
#include "text/colour_wx.h"

namespace
{
class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

constexpr int kLines = 100000;
using Clock = std::chrono::steady_clock;

void TurnEventLoop()
{
    wxTheApp->Yield(true);
    wxTheApp->ProcessPendingEvents();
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

struct Phase
{
    double seconds;
    long startKb;
    long peakKb;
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
    ResetPeakMemory();
    const long startKb = StatusKilobytes("VmRSS");
    const auto start = Clock::now();
    for (int i = 0; i < kLines; ++i)
    {
        view->SetDefaultStyle(style);
        view->AppendText("bob: " + MessageText(i) + "\n");
    }
    TurnEventLoop();
    return {std::chrono::duration<double>(Clock::now() - start).count(), startKb,
            StatusKilobytes("VmHWM")};
}

Phase Protocol(MainFrame& frame, testlobby::TestLobby& lobby)
{
    std::vector<std::string> lines;
    lines.reserve(kLines);
    for (int i = 0; i < kLines - 1; ++i)
        lines.push_back("/send bob \"" + std::string(MessageText(i).utf8_str()) + "\"");
    // A sender of its own marks the last line: the newest recent name is read in no time.
    lines.push_back("/send last \"" + std::string(MessageText(kLines - 1).utf8_str()) + "\"");
    const wxArrayString& recent = MainFrameProbe::RecentNames(frame);

    ResetPeakMemory();
    const long startKb = StatusKilobytes("VmRSS");
    const auto start = Clock::now();
    lobby.SendLines(lines);
    if (!PumpUntil([&] { return !recent.empty() && recent.Last() == "last"; }, 600))
        std::fprintf(stderr, "the last line never came\n");
    TurnEventLoop();
    return {std::chrono::duration<double>(Clock::now() - start).count(), startKb,
            StatusKilobytes("VmHWM")};
}

void Print(const char* name, const Phase& phase)
{
    std::printf("%-22s %9.3f s %9.2f us/line   RSS at start %7ld kB, peak %7ld kB (+%ld kB)\n",
                name, phase.seconds, phase.seconds * 1e6 / kLines, phase.startKb, phase.peakKb,
                phase.peakKb - phase.startKb);
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int, char** argv)
{
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();

    // A working directory and home of its own; an existing "vexo.ini" is no first start.
    char pattern[] = "/tmp/vexo-bench-XXXXXX";
    const std::string workDir = mkdtemp(pattern);
    if (chdir(workDir.c_str()) != 0)
        return 2;
    setenv("HOME", workDir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (workDir + "/config").c_str(), 1);
    std::ofstream("vexo.ini").close();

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

    const Phase floor = Floor(*frame);
    MainFrameProbe::ChatView(*frame)->Clear();
    for (int i = 0; i < 20; ++i)
        TurnEventLoop();

    frame->ConnectToServer("bench", "bench", "127.0.0.1", wxString::Format("%u", lobby.Port()));
    if (!PumpUntil([&] { return lobby.LoggedIn() && lobby.AllSent(); }, 30))
    {
        std::fprintf(stderr, "no login\n");
        return 1;
    }
    for (int i = 0; i < 20; ++i)
        TurnEventLoop();
    MainFrameProbe::ChatView(*frame)->Clear();
    const Phase protocol = Protocol(*frame, lobby);

    const wxString text = MainFrameProbe::ChatView(*frame)->GetValue();
    const bool complete = text.EndsWith("last: " + MessageText(kLines - 1) + "\n");

    std::printf("%d lines, one write from the test lobby%s\n", kLines,
                complete ? "" : " (INCOMPLETE: the last line is missing)");
    Print("floor (AppendText)", floor);
    Print("lobby to chat view", protocol);
    std::printf("protocol / floor: %.2f times the time\n", protocol.seconds / floor.seconds);

    frame->Destroy();
    for (int i = 0; i < 20; ++i)
        TurnEventLoop();
    lobby.Stop();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return complete ? 0 : 1;
}
