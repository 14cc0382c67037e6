// The two forms in which Save Chat writes the chat history, decided without a window.
#pragma once

#include <string>

#include <wx/string.h>

// The HTML export is chosen by the path's ending alone, letter case included, so that
// ".HTM" or ".htmx" still get the plain text.
bool IsHtmlExportPath(const wxString& path);

// The whole HTML export file: the byte-order mark FF FE, then the log (kept in UTF-8,
// text/log_utf8.h) and the footer as UTF-16LE code units; nothing after the footer.
std::string HtmlExportBytes(const std::string& htmlLog);
