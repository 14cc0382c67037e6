// The process entry point. The program has no command line: the toolkit is handed the
// program name alone, so no argument can reach it.
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/locale_codepage.h"

int main(int argc, char** argv)
{
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    // Once, before any text converts: the code page must not change under a session.
    UseCodePageOfEnvironment();
    char* programOnly[] = {argc > 0 ? argv[0] : const_cast<char*>("vexo"), nullptr};
    int count = 1;
    return wxEntry(count, programOnly);
}
