#include "mainwindow/chat_export.h"

#include "mainwindow/chat_writer.h"
#include "text/log_utf8.h"

namespace
{
void AppendUnit(std::string& out, wxUint32 unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

// The log holds whole characters, while the export must hold UTF-16 code units: a
// character beyond the basic plane becomes a surrogate pair.
void AppendUtf16le(std::string& out, const std::string& text)
{
    for (size_t at = 0; at < text.size();)
    {
        const wxUint32 v = ReadUtf8(text, at);
        if (v < 0x10000)
        {
            AppendUnit(out, v);
            continue;
        }
        const wxUint32 rest = v - 0x10000;
        AppendUnit(out, 0xD800 + (rest >> 10));
        AppendUnit(out, 0xDC00 + (rest & 0x3FF));
    }
}
} // namespace

bool IsHtmlExportPath(const wxString& path)
{
    return path.EndsWith(".htm") || path.EndsWith(".html");
}

std::string HtmlExportBytes(const std::string& htmlLog)
{
    std::string out = "\xFF\xFE";
    out.reserve(2 + 2 * (htmlLog.size() + 20));
    AppendUtf16le(out, htmlLog);
    AppendUtf16le(out, kHtmlLogFooter);
    return out;
}
