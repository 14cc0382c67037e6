#include "platform/codepage.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
// The conversion tables of one code page, built once and then only read. Bytes below
// 0x80 are ASCII in every Windows ANSI code page.
struct CodePage
{
    int number = 1252;
    std::array<char32_t, 256> single{};
    std::array<bool, 256> hasSingle{};
    // Double-byte code pages: the character of lead byte L and trail byte T at
    // (L - 0x80) * 256 + T, 0 where the pair is none.
    std::vector<char32_t> pairs;
    // A character to its byte, or to lead << 8 | trail.
    std::unordered_map<char32_t, std::uint16_t> bytesOf;
};

// The characters of the bytes 0x80 to 0x9F in Windows-1252; the rest is Latin-1. The
// five bytes it leaves undefined stand for the characters of the same number.
constexpr char32_t kHighControls1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Built in rather than taken from iconv: the code page of most users (and of the C
// locale) needs no conversion module at all.
std::unique_ptr<CodePage> Windows1252Tables()
{
    auto page = std::make_unique<CodePage>();
    for (unsigned b = 0; b < 256; ++b)
    {
        page->single[b] = b >= 0x80 && b < 0xA0 ? kHighControls1252[b - 0x80] : b;
        page->hasSingle[b] = true;
        if (b >= 0x80)
            page->bytesOf.emplace(page->single[b], static_cast<std::uint16_t>(b));
    }
    return page;
}

const char* IconvName(int number)
{
    switch (number)
    {
    case 874: return "WINDOWS-874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    default: return nullptr;
    }
}

bool IsDoubleByte(int number)
{
    return number == 932 || number == 936 || number == 949 || number == 950;
}

class Iconv
{
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (Ok())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts the input alone, from a fresh state, into at most outSize bytes; false
    // unless all of it converts. The flush matters: the Hebrew and Vietnamese
    // converters hold a letter back in case a combining mark follows.
    bool Convert(const char* input, size_t length, char* out, size_t outSize, size_t& written)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input);
        size_t inLeft = length;
        char* to = out;
        size_t outLeft = outSize;
        if (iconv(m_cd, &in, &inLeft, &to, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 ||
            iconv(m_cd, nullptr, nullptr, &to, &outLeft) == static_cast<size_t>(-1))
            return false;
        written = outSize - outLeft;
        return true;
    }

private:
    iconv_t m_cd;
};

// The one character the bytes stand for, if they stand for exactly one.
bool DecodeAlone(Iconv& decode, const char* bytes, size_t length, char32_t& c)
{
    wchar_t out[4];
    size_t written = 0;
    if (!decode.Convert(bytes, length, reinterpret_cast<char*>(out), sizeof out, written) ||
        written != sizeof(wchar_t))
        return false;
    c = static_cast<char32_t>(out[0]);
    return true;
}

// The code page's own choice of bytes for a character that several byte sequences
// decode to (the duplicate rows of the double-byte code pages); else the first seen.
void NoteBytes(CodePage& page, Iconv& encode, char32_t c, std::uint16_t seen)
{
    if (page.bytesOf.count(c))
        return;
    const wchar_t wide = static_cast<wchar_t>(c);
    char out[4];
    size_t written = 0;
    std::uint16_t value = seen;
    if (encode.Convert(reinterpret_cast<const char*>(&wide), sizeof wide, out, sizeof out, written))
    {
        if (written == 1)
            value = static_cast<unsigned char>(out[0]);
        else if (written == 2)
            value = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                               static_cast<unsigned char>(out[1]));
    }
    page.bytesOf.emplace(c, value);
}

std::unique_ptr<CodePage> IconvTables(int number)
{
    const char* name = IconvName(number);
    if (!name)
        return nullptr;
    Iconv decode("WCHAR_T", name);
    Iconv encode(name, "WCHAR_T");
    if (!decode.Ok() || !encode.Ok())
        return nullptr;

    auto page = std::make_unique<CodePage>();
    page->number = number;
    for (unsigned b = 0; b < 256; ++b)
    {
        const char byte = static_cast<char>(b);
        char32_t c = b;
        page->hasSingle[b] = b < 0x80 || DecodeAlone(decode, &byte, 1, c);
        page->single[b] = c;
        if (b >= 0x80 && page->hasSingle[b])
            NoteBytes(*page, encode, c, static_cast<std::uint16_t>(b));
    }
    if (IsDoubleByte(number))
    {
        page->pairs.assign(128 * 256, 0);
        for (unsigned lead = 0x80; lead < 256; ++lead)
        {
            if (page->hasSingle[lead])
                continue;
            for (unsigned trail = 0; trail < 256; ++trail)
            {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                char32_t c = 0;
                if (!DecodeAlone(decode, pair, 2, c) || c == 0)
                    continue;
                page->pairs[(lead - 0x80) * 256 + trail] = c;
                NoteBytes(*page, encode, c, static_cast<std::uint16_t>(lead << 8 | trail));
            }
        }
        return page;
    }
    // Single-byte code pages: a byte left undefined stands for the character of the
    // same number; should a defined byte stand for that character too, it keeps it.
    for (unsigned b = 0x80; b < 256; ++b)
    {
        if (page->hasSingle[b])
            continue;
        page->single[b] = b;
        page->hasSingle[b] = true;
        page->bytesOf.emplace(b, static_cast<std::uint16_t>(b));
    }
    return page;
}

std::mutex g_choosing;
std::atomic<const CodePage*> g_current{nullptr};

const CodePage& Windows1252()
{
    static const std::unique_ptr<CodePage> page = Windows1252Tables();
    return *page;
}

const CodePage& Current()
{
    const CodePage* page = g_current.load(std::memory_order_acquire);
    return page ? *page : Windows1252();
}
} // namespace

int UseLobbyCodePage(int number)
{
    const std::lock_guard<std::mutex> lock(g_choosing);
    // Tables once built stay, so a page in use is never freed under a reader.
    static std::map<int, std::unique_ptr<CodePage>> built;
    const int previous = Current().number;
    const CodePage* page = &Windows1252();
    if (number != 1252)
    {
        std::unique_ptr<CodePage>& slot = built[number];
        if (!slot)
            slot = IconvTables(number);
        if (slot)
            page = slot.get();
    }
    g_current.store(page, std::memory_order_release);
    return previous;
}

int LobbyCodePageNumber()
{
    return Current().number;
}

std::string ToLobbyBytes(const wxString& text)
{
    const CodePage& page = Current();
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar c : text)
    {
        const wxUint32 code = c.GetValue();
        if (code < 0x80)
        {
            bytes.push_back(static_cast<char>(code));
            continue;
        }
        const auto found = page.bytesOf.find(code);
        if (found == page.bytesOf.end())
        {
            bytes.push_back('?');
            continue;
        }
        if (found->second > 0xFF)
            bytes.push_back(static_cast<char>(found->second >> 8));
        bytes.push_back(static_cast<char>(found->second & 0xFF));
    }
    return bytes;
}

bool ToLobbyByte(wxUniChar c, char& byte)
{
    const wxUint32 code = c.GetValue();
    if (code < 0x80)
    {
        byte = static_cast<char>(code);
        return true;
    }
    const CodePage& page = Current();
    const auto found = page.bytesOf.find(code);
    if (found == page.bytesOf.end() || found->second > 0xFF)
        return false;
    byte = static_cast<char>(found->second);
    return true;
}

wxString FromLobbyBytes(const char* data, size_t length)
{
    const CodePage& page = Current();
    if (page.pairs.empty())
    {
        // Single-byte: one character per byte, the path of every server line.
        std::wstring text(length, L'\0');
        for (size_t i = 0; i < length; ++i)
            text[i] = static_cast<wchar_t>(page.single[static_cast<unsigned char>(data[i])]);
        return wxString(text);
    }
    std::wstring text;
    text.reserve(length);
    for (size_t i = 0; i < length; ++i)
    {
        const auto b = static_cast<unsigned char>(data[i]);
        if (page.hasSingle[b])
        {
            text.push_back(static_cast<wchar_t>(page.single[b]));
            continue;
        }
        // A pair that is none gives "?" for its first byte alone, so a NUL, a blank or
        // a quote after it still counts.
        if (i + 1 < length)
        {
            const char32_t c = page.pairs[(b - 0x80) * 256 + static_cast<unsigned char>(data[i + 1])];
            if (c != 0)
            {
                text.push_back(static_cast<wchar_t>(c));
                ++i;
                continue;
            }
        }
        text.push_back(L'?');
    }
    return wxString(text);
}

wxString FromLobbyBytesOneByOne(const std::string& bytes)
{
    const CodePage& page = Current();
    std::wstring text;
    text.reserve(bytes.size());
    for (char byte : bytes)
    {
        const auto b = static_cast<unsigned char>(byte);
        text.push_back(page.hasSingle[b] ? static_cast<wchar_t>(page.single[b]) : L'?');
    }
    return wxString(text);
}
