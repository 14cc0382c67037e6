#include "platform/codepage.h"

namespace
{
// The characters of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr wchar_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

bool ToLobbyByte(wxUniChar c, char& byte)
{
    const wxUint32 code = c.GetValue();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
    {
        byte = static_cast<char>(code);
        return true;
    }
    for (unsigned i = 0; i < 32; ++i)
    {
        if (static_cast<wxUint32>(kHighControls[i]) == code)
        {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

std::string ToLobbyBytes(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar c : text)
    {
        char byte = 0;
        if (!ToLobbyByte(c, byte))
            return std::string();
        bytes.push_back(byte);
    }
    return bytes;
}

wxString FromLobbyBytes(const char* data, size_t length)
{
    std::wstring text(length, L'\0');
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(data[i]);
        text[i] = byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : static_cast<wchar_t>(byte);
    }
    return wxString(text);
}
