/*
 * Converts text between UTF-8 and Windows-1252 bytes. Utf8ToCp1252 decodes each UTF-8 sequence to
 * a code point and maps it through ByteFor. It gives up on the whole string at the first malformed
 * sequence or unmappable character. Cp1252ToUtf8 maps each byte to a code point, sending 0x80–0x9F
 * through the table, and re-encodes it with AppendUtf8.
 */
#include "cp1252.h"

#include <cstdint>

namespace testlobby {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page defines none.
const std::uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Writes one, two or three bytes only, which covers every code point Cp1252ToUtf8 can produce, the
// largest being U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::optional<char> ByteFor(std::uint32_t cp)
{
    // Code points 0x80–0x9F are rejected here: they fail this range and match no table entry.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Utf8ToCp1252(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // Number of continuation bytes from the lead byte's high bits; a stray continuation byte
        // or a lead from 0xF8 up gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2
                                    : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= utf8.size())
            return std::nullopt;
        // Example: "é" is C3 A9; C3 & 0x1F is 3, then (3 << 6) | 0x29 is 0xE9.
        std::uint32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        std::optional<char> byte = ByteFor(cp);
        if (!byte)
            return std::nullopt;
        out += *byte;
        i += extra + 1;
    }
    return out;
}

std::string Cp1252ToUtf8(const std::string& bytes)
{
    std::string out;
    for (char c : bytes) {
        unsigned char b = static_cast<unsigned char>(c);
        std::uint32_t cp = b;
        if (b >= 0x80 && b < 0xA0)
            cp = kHighControls[b - 0x80] != 0 ? kHighControls[b - 0x80] : 0xFFFD;
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace testlobby
