/*
 * Writes and reads the compact UTF-8 form, one character at a time.
 */
#include "text/log_utf8.h"

void AppendUtf8(std::string& out, const wxString& text)
{
    for (const wxUniChar c : text)
        AppendUtf8(out, c.GetValue());
}

uint32_t ReadUtf8(const std::string& text, size_t& at)
{
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i])); };
    const uint32_t lead = byte(at);
    size_t more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The mask keeps the lead byte's payload bits: 0xC3 0xA9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t c = more == 0 ? lead : lead & (0x3F >> more);
    ++at;
    for (; more > 0 && at < text.size(); --more, ++at)
        c = (c << 6) | (byte(at) & 0x3F);
    return c;
}
