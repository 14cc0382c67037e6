#include <gtest/gtest.h>

#include "mainwindow/chat_export.h"
#include "support/test_support.h"
#include "text/log_utf8.h"

TEST(ChatExport, OnlyTheExactHtmlEndingsChooseTheHtmlForm)
{
    const struct
    {
        const char* path;
        bool html;
    } cases[] = {
        {"/tmp/chat.htm", true},   {"/tmp/chat.html", true}, {"chat.HTM", false},
        {"chat.Html", false},      {"chat.htmx", false},     {"/tmp/chat", false},
        {"/tmp/chat.htm/x", false}, {".htm", true},          {"chat.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.html, IsHtmlExportPath(c.path)) << c.path;
}

TEST(ChatExport, CharactersBecomeUtf16CodeUnitsLowByteFirst)
{
    const std::string footer = Utf16le("</pre></body></html>");
    const struct
    {
        wxString text;
        std::string units;
    } cases[] = {
        {L"\u00e4\n", std::string("\xE4\x00\x0A\x00", 4)},
        // Two-byte UTF-8 up to its last character: Cyrillic, Hebrew, U+07FF.
        {L"\u0416\u05e9\u07ff", "\x16\x04\xE9\x05\xFF\x07"},
        // The first three-byte one.
        {wxString(wxUniChar(0x800)), std::string("\x00\x08", 2)},
        {L"\u20ac", "\xAC\x20"},
        // Beyond the basic plane: a surrogate pair, high surrogate first; the planes'
        // edges on either side.
        {wxString::FromUTF8("\xF0\x9F\x98\x80"), std::string("\x3D\xD8\x00\xDE", 4)},
        {wxString(wxUniChar(0xFFFF)), "\xFF\xFF"},
        {wxString(wxUniChar(0x10000)), std::string("\x00\xD8\x00\xDC", 4)},
        {wxString(wxUniChar(0x10FFFF)), "\xFF\xDB\xFF\xDF"},
        // A lone surrogate value (not valid UTF-8) still reaches the export unchanged.
        {wxString(wxUniChar(0xDC01)) + "a", std::string("\x01\xDC\x61\x00", 4)},
    };
    for (const auto& c : cases)
    {
        std::string log;
        AppendUtf8(log, c.text);
        EXPECT_EQ("\xFF\xFE" + c.units + footer, HtmlExportBytes(log)) << c.units.size();
    }
}
