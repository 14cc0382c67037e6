#include <gtest/gtest.h>

#include "mainwindow/chat_export.h"
#include "mainwindow/chat_writer.h"

namespace
{
// Code units below 256, each with a zero high byte.
std::string Latin1AsUtf16le(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        out += c;
        out += '\0';
    }
    return out;
}
} // namespace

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

TEST(ChatExport, HeaderAloneGivesByteOrderMarkLogAndFooter)
{
    const std::string bytes = HtmlExportBytes(kHtmlLogHeader);
    ASSERT_EQ(706u, bytes.size());
    EXPECT_EQ("\xFF\xFE" + Latin1AsUtf16le(kHtmlLogHeader) + Latin1AsUtf16le(kHtmlLogFooter), bytes);
}

TEST(ChatExport, CharactersBecomeUtf16CodeUnitsLowByteFirst)
{
    const std::string footer = Latin1AsUtf16le(kHtmlLogFooter);
    EXPECT_EQ(std::string("\xFF\xFE\xE4\x00\x0A\x00", 6) + footer, HtmlExportBytes(L"\u00e4\n"));
    EXPECT_EQ(std::string("\xFF\xFE\xAC\x20", 4) + footer, HtmlExportBytes(L"\u20ac"));
    // Beyond the basic plane: a surrogate pair, high surrogate first.
    EXPECT_EQ(std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6) + footer,
              HtmlExportBytes(wxString::FromUTF8("\xF0\x9F\x98\x80")));
}
