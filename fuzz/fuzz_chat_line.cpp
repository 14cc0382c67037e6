// A server text filled into a template, then scanned into runs and its HTML log entry.
#include <cstddef>
#include <cstdint>

#include "platform/codepage.h"
#include "text/chat_line.h"
#include "text/colour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte splits the rest into a template and one argument.
    const size_t cut = 1 + (size > 1 ? data[0] % (size - 1) : 0);
    const char* bytes = reinterpret_cast<const char*>(data);
    const wxString templ = FromLobbyBytes(bytes + 1, cut - 1);
    const wxString argument = FromLobbyBytes(bytes + cut, size - cut);
    const wxString filled = FillTemplate(templ, argument, argument, wxString(), wxString());
    const ShownChatLine line = ScanChatLine(filled, 0xFFBB9F8Cu);
    if (line.runs.empty() || line.htmlEntry.empty() || line.htmlEntry.Last() != '\n')
        __builtin_trap();
    // Text never opens a tag in the log, and every span the line opens is closed.
    wxString html = line.htmlEntry;
    const size_t open = html.Replace("<span", "<span", true);
    const size_t close = html.Replace("</span>", "</span>", true);
    if (open != close)
        __builtin_trap();
    return 0;
}
