// Starts the toolkit once for every GUI test in this program.
#include <filesystem>
#include <optional>

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "dialog_script.h"
#include "support/test_support.h"

namespace
{
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};
} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // The same settings as the program itself: no assertion dialogs, log level Info.
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    // GLib reads the home, configuration, data and cache folders once, when first asked,
    // and GTK writes there (its recently used files, its bookmarks folder) for the
    // process's life. Asked here, GLib keeps a folder of the process's own, which goes
    // once the toolkit has ended; asked later, it kept the folder of the test running
    // then, which that test removed and GTK made again, left behind in /tmp. The sound
    // server's client library, given no runtime folder, makes one in /tmp and keeps it.
    std::optional<TemporaryHome> toolkitHome(std::in_place, "vexo-gui");
    const std::filesystem::path runtime = toolkitHome->Root() / "runtime";
    mkdir(runtime.c_str(), 0700);
    const ScopedEnv toolkitRuntime("XDG_RUNTIME_DIR", runtime.c_str());
    const ScopedEnv toolkitData("XDG_DATA_HOME", (toolkitHome->Root() / "data").c_str());
    const ScopedEnv toolkitCache("XDG_CACHE_HOME", (toolkitHome->Root() / "cache").c_str());
    g_get_home_dir();
    g_get_user_config_dir();
    g_get_user_data_dir();
    g_get_user_cache_dir();
    g_get_user_runtime_dir();
    wxApp::SetInstance(new TestApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv))
    {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    wxGetApp().CallOnInit();
    InstallUnscriptedDialogGuard();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    toolkitHome.reset();
    return result;
}
