/*
 * Builds and scans chat lines: FillTemplate fills a template, the percent pair escapes quoted
 * text, and ScanChatLine walks a filled line once, cutting it into coloured runs for the view
 * while writing the same text as escaped HTML with colour spans for the log.
 */
#include "text/chat_line.h"

#include <string>
#include <utility>

#include <wx/datetime.h>

#include "text/log_utf8.h"

namespace
{
void Append(std::string& out, const char* ascii)
{
    out += ascii;
}

void Append(std::string& out, wchar_t c)
{
    AppendUtf8(out, static_cast<uint32_t>(c));
}

bool IsColourCodeAt(const std::wstring& s, size_t i)
{
    // The bound check comes first, so the indexing below never passes the string's end; the caller
    // has already seen "<" at i.
    if (i + kColourCodeLength > s.size())
        return false;
    if (s[i + 1] != L'0' || (s[i + 2] != L'x' && s[i + 2] != L'X') || s[i + 11] != L'>')
        return false;
    for (size_t k = i + 3; k < i + 11; ++k)
        if (!IsHexDigit(s[k]))
            return false;
    return true;
}

bool IsEscapedLessThanAt(const std::wstring& s, size_t i)
{
    return i + 2 < s.size() && s[i + 1] == L'<' && s[i + 2] == L'>';
}

void AppendEscapedHtml(std::string& out, const std::wstring& text)
{
    for (const wchar_t c : text)
    {
        // Only "&" and "<" are escaped; every other character goes into the entry as UTF-8.
        if (c == L'&')
            Append(out, "&amp;");
        else if (c == L'<')
            Append(out, "&lt;");
        else
            Append(out, c);
    }
}
} // namespace

wxString FillTemplate(const wxString& templ, const wxString& a0, const wxString& a1,
                      const wxString& a2, const wxString& a3)
{
    wxString text = templ;
    // The clock is read only when the template asks for the time.
    if (text.find(wxS("<%T>")) != wxString::npos)
        text.Replace(wxS("<%T>"), wxDateTime::Now().Format(wxS("%H:%M:%S")));
    text.Replace(wxS("<%0>"), a0);
    text.Replace(wxS("<%1>"), a1);
    text.Replace(wxS("<%2>"), a2);
    text.Replace(wxS("<%3>"), a3);
    return text;
}

wxString EscapePercent(const wxString& text)
{
    wxString out = text;
    // The "%" goes first so the one that "%22" brings in is not escaped again: a"% gives a"%25,
    // then a%22%25.
    out.Replace(wxS("%"), wxS("%25"));
    out.Replace(wxS("\""), wxS("%22"));
    return out;
}

wxString UnescapePercent(const wxString& text)
{
    wxString out = text;
    out.Replace(wxS("%22"), wxS("\""));
    out.Replace(wxS("%25"), wxS("%"));
    return out;
}

ShownChatLine ScanChatLine(const wxString& filled, ColourValue defaultColour)
{
    wxString prepared = filled;
    // The placeholder becomes a real colour code before the scan, so the loop treats it like any
    // other code.
    prepared.Replace(wxS("<*>"), ColourValueToCode(defaultColour));
    prepared.Replace(wxS("\\n"), wxString());
    const std::wstring s = UnescapePercent(prepared).ToStdWstring();

    ShownChatLine line;
    std::string html;
    html.reserve(s.size() + 64);
    std::optional<ColourValue> colour;
    std::wstring run;
    bool spanOpen = false;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n)
    {
        if (s[i] != L'<')
        {
            run += s[i];
            ++i;
        }
        else if (IsColourCodeAt(s, i))
        {
            const wxString code(s.data() + i, kColourCodeLength);
            const ColourValue value = ParseColourCode(code);
            // The text gathered so far, possibly empty, closes with the colour in effect before
            // this code; the first run has none.
            line.runs.push_back({run, colour});
            AppendEscapedHtml(html, run);
            // A span opens at the first code that differs from the default colour; from
            // then on every code renews it, the default colour's code too.
            if (spanOpen)
            {
                html += "</span>";
                html += ColourCodeToSpan(code).ToStdString();
            }
            else if (value != defaultColour)
            {
                html += ColourCodeToSpan(code).ToStdString();
                spanOpen = true;
            }
            colour = value;
            run.clear();
            i += kColourCodeLength;
        }
        else if (IsEscapedLessThanAt(s, i))
        {
            run += L'<';
            i += 3;
        }
        else
        {
            const size_t close = s.find(L'>', i);
            // An unclosed tag swallows the rest of the line.
            i = close == std::wstring::npos ? n : close + 1;
        }
    }
    // Example with a default other than red: "hi<0xFF0000FF>x" gives the runs "hi" (no colour) and
    // "x\n" (0xFF0000FF), and the entry "hi<span style="color:#FF0000">x</span>\n".
    AppendEscapedHtml(html, run);
    if (spanOpen)
        html += "</span>";
    html += '\n';
    run += L'\n';
    line.runs.push_back({run, colour});
    line.htmlEntry = std::move(html);
    return line;
}
