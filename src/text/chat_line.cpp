#include "text/chat_line.h"

#include <string>

#include <wx/datetime.h>

namespace
{
bool IsColourCodeAt(const std::wstring& s, size_t i)
{
    const size_t n = s.size();
    if (i + kColourCodeLength > n)
        return false;
    if (s[i + 1] != L'0' || (s[i + 2] != L'x' && s[i + 2] != L'X') || s[i + 11] != L'>')
        return false;
    return IsHexString(wxString(s.data() + i + 3, 8));
}

bool IsEscapedLessThanAt(const std::wstring& s, size_t i)
{
    return i + 2 < s.size() && s[i + 1] == L'<' && s[i + 2] == L'>';
}
} // namespace

wxString FillTemplate(const wxString& templ, const wxString& a0, const wxString& a1,
                      const wxString& a2, const wxString& a3)
{
    wxString text = templ;
    text.Replace("<%T>", wxDateTime::Now().Format("%H:%M:%S"));
    text.Replace("<%0>", a0);
    text.Replace("<%1>", a1);
    text.Replace("<%2>", a2);
    text.Replace("<%3>", a3);
    return text;
}

wxString EscapePercent(const wxString& text)
{
    wxString out = text;
    out.Replace("%", "%25");
    out.Replace("\"", "%22");
    return out;
}

wxString UnescapePercent(const wxString& text)
{
    wxString out = text;
    out.Replace("%22", "\"");
    out.Replace("%25", "%");
    return out;
}

wxString EscapeHtml(const wxString& text)
{
    wxString out = text;
    out.Replace("&", "&amp;");
    out.Replace("<", "&lt;");
    return out;
}

ShownChatLine ScanChatLine(const wxString& filled, ColourValue defaultColour)
{
    wxString prepared = filled;
    prepared.Replace("<*>", ColourValueToCode(defaultColour));
    prepared.Replace("\\n", wxString());
    const std::wstring s = UnescapePercent(prepared).ToStdWstring();

    ShownChatLine line;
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
            line.runs.push_back({wxString(run), colour});
            line.htmlEntry += EscapeHtml(wxString(run));
            // A span opens at the first code that differs from the default colour; from
            // then on every code renews it, the default colour's code too.
            if (spanOpen)
                line.htmlEntry += "</span>" + ColourCodeToSpan(code);
            else if (value != defaultColour)
            {
                line.htmlEntry += ColourCodeToSpan(code);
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
            i = close == std::wstring::npos ? n : close + 1;
        }
    }
    line.runs.push_back({wxString(run) + "\n", colour});
    line.htmlEntry += EscapeHtml(wxString(run));
    if (spanOpen)
        line.htmlEntry += "</span>";
    line.htmlEntry += "\n";
    return line;
}
