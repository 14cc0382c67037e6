// The HTML log's compact form: UTF-8, a quarter of the toolkit's four-byte characters
// for the Latin text that makes up nearly all chat. Every value a wxString character
// can take up to 0x1FFFFF goes in and comes back unchanged, lone surrogate values among
// them, so that the export written from it keeps the bytes it had.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

// Into any string of bytes (the settings reader keeps its names in an arena of its own).
template <typename Bytes>
void AppendUtf8(Bytes& out, uint32_t c)
{
    if (c < 0x80)
    {
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
    }
    else
    {
        if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
        }
        else
        {
            out += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        }
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

void AppendUtf8(std::string& out, const wxString& text);

// The character that starts at position at of text written by AppendUtf8; moves at past it.
uint32_t ReadUtf8(const std::string& text, size_t& at);
