#include "session/framing.h"

#include <cstring>

namespace
{
// The carry-over while the rest of an overlong line is being dropped. A partial line
// never holds a NUL (the NUL would have ended it), so no real carry-over looks like this.
const std::string kDroppingLine("/\0", 2);

bool StartsLine(char c)
{
    return c == '/' || c == '$';
}

size_t ReadLength(const std::string& bytes, size_t pos)
{
    size_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return value;
}
} // namespace

void CutMessages(std::string& pending, const char* data, size_t size,
                 std::vector<ReceivedMessage>& out)
{
    if (pending == kDroppingLine)
    {
        const void* nul = size ? std::memchr(data, '\0', size) : nullptr;
        if (!nul)
            return;
        const size_t skipped = static_cast<const char*>(nul) - data + 1;
        data += skipped;
        size -= skipped;
        pending.clear();
    }

    // A carried-over line is known to hold no NUL, so its search resumes where it stopped.
    const size_t searchedLine = !pending.empty() && StartsLine(pending[0]) ? pending.size() : 0;
    pending.append(data, size);

    size_t pos = 0;
    while (pos < pending.size())
    {
        const size_t remaining = pending.size() - pos;
        if (StartsLine(pending[pos]))
        {
            const size_t from = pos == 0 && searchedLine > 0 ? searchedLine : pos + 1;
            const size_t nul = pending.find('\0', from);
            if (nul == std::string::npos)
            {
                if (remaining > kMaxLineLength)
                {
                    pending = kDroppingLine;
                    return;
                }
                break;
            }
            if (nul - pos <= kMaxLineLength)
                out.push_back({ReceivedMessage::ServerLine, pending.substr(pos, nul - pos)});
            pos = nul + 1;
            continue;
        }

        if (remaining < 4)
            break;
        const size_t length = ReadLength(pending, pos);
        if (length < 4 || length > kMaxRecordLength)
        {
            pending.clear();
            return;
        }
        if (length > remaining)
            break;
        out.push_back({ReceivedMessage::Record, pending.substr(pos + 4, length - 4)});
        pos += length;
    }
    pending.erase(0, pos);
}
