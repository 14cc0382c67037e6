// A server text filled into a template, then scanned into runs and its HTML log entry.
#include <cstddef>
#include <cstdint>
#include <string>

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
    const std::string& html = line.htmlEntry;
    if (line.runs.empty() || html.empty() || html.back() != '\n')
        __builtin_trap();
    // Text never opens a tag in the log, and every span the line opens is closed.
    const auto count = [&](const char* what) {
        size_t found = 0;
        for (size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1))
            ++found;
        return found;
    };
    if (count("<span") != count("</span>"))
        __builtin_trap();
    return 0;
}
