// The HTML log's compact form: UTF-8, a quarter of the toolkit's four-byte characters
// for the Latin text that makes up nearly all chat. Every value a wxString character
// can take up to 0x1FFFFF goes in and comes back unchanged, lone surrogate values among
// them, so that the export written from it keeps the bytes it had.
#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

void AppendUtf8(std::string& out, uint32_t character);
void AppendUtf8(std::string& out, const wxString& text);

// The character that starts at position at of text written by AppendUtf8; moves at past it.
uint32_t ReadUtf8(const std::string& text, size_t& at);
