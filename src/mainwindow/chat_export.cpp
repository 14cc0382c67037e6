#include "mainwindow/chat_export.h"

#include "mainwindow/chat_writer.h"

namespace
{
void AppendUnit(std::string& out, wxUint32 unit)
{
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
}

// wxString holds code points on this platform, while the export must hold UTF-16 code
// units: a character beyond the basic plane becomes a surrogate pair.
void AppendUtf16le(std::string& out, const wxString& text)
{
    for (wxUniChar c : text)
    {
        const wxUint32 v = c.GetValue();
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

std::string HtmlExportBytes(const wxString& htmlLog)
{
    std::string out = "\xFF\xFE";
    AppendUtf16le(out, htmlLog);
    AppendUtf16le(out, kHtmlLogFooter);
    return out;
}
