/*
 * Splits a line by walking a position through it. Each pass takes one quoted or unquoted argument,
 * then skips the blanks after it, and stops once the end is reached.
 */
#include "session/server_line.h"

wxArrayString SplitServerLine(const wxString& line)
{
    wxArrayString args;
    const size_t end = line.length();
    size_t pos = 0;
    for (;;)
    {
        if (pos < end && line[pos] == '"')
        {
            const size_t close = line.find('"', pos + 1);
            if (close == wxString::npos)
            {
                args.Add(line.Mid(pos + 1));
                return args;
            }
            args.Add(line.Mid(pos + 1, close - pos - 1));
            // For "a b" written in quotes and followed directly by c, the argument a b ends at the
            // closing quote, and c begins a new argument right after it without any blank.
            pos = close + 1;
        }
        else
        {
            size_t blank = line.find(' ', pos);
            if (blank == wxString::npos)
                blank = end;
            args.Add(line.Mid(pos, blank - pos));
            pos = blank;
        }
        while (pos < end && line[pos] == ' ')
            ++pos;
        if (pos >= end)
            return args;
    }
}
