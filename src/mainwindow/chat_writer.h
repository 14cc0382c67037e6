// The chat-line writer's fixed texts.
#pragma once

// The HTML log starts with this header (332 characters, no line break) and a saved
// export ends with the footer, which the log itself never holds.
inline constexpr const char* kHtmlLogHeader =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"
    "<html><head><meta http-equiv=\"content-type\" content=\"text/html;charset=UTF-16LE\">"
    "<title>vexo2.1</title><style type=\"text/css\">body{background-color:#1F3038; color:#8C9FBB}"
    "pre{font-family:\"ms sans serif\", sans-serif;}</style></head><body><pre>";

inline constexpr const char* kHtmlLogFooter = "</pre></body></html>";
