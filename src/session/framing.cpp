#include "session/framing.h"

#include <algorithm>
#include <cstring>

namespace
{
// The carry-over while the rest of an overlong line is being dropped. A partial line
// holds no NUL, and a partial record that begins like a line has a third byte of at
// most 0x0F (see MessageAt), so no real carry-over looks like this.
const std::string kDroppingLine("/\0\xFF", 3);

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

enum class Shape
{
    Line,
    Record,
    Undecided // too few bytes yet to tell
};

// A login reply's first byte is the low byte of its length, so 2 lengths in 256 make
// it begin with "/" or "$". Such a message is a record when its length lies in
// [6, kMaxRecordLength] and a zlib header follows it. A real line never does: its
// second to fourth bytes are text, which makes the length hundreds of MiB. Only the
// shortest lines leave it open until more bytes come, which is why that test is made
// only while a reply can still come.
Shape MessageAt(const std::string& bytes, size_t pos, bool replyAwaited)
{
    if (!StartsLine(bytes[pos]))
        return Shape::Record;
    if (!replyAwaited)
        return Shape::Line;
    const size_t available = std::min<size_t>(bytes.size() - pos, 6);
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };

    // The smallest length the bytes seen so far allow (the first byte alone is >= 6).
    size_t least = 0;
    for (size_t i = std::min<size_t>(available, 4); i-- > 0;)
        least = (least << 8) | byte(i);
    if (least > kMaxRecordLength)
        return Shape::Line;
    if (available >= 5)
    {
        const unsigned cmf = byte(4);
        if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7)
            return Shape::Line;
    }
    if (available < 6)
        return Shape::Undecided;
    return (byte(4) * 256 + byte(5)) % 31 == 0 ? Shape::Record : Shape::Line;
}
} // namespace

void CutMessages(FramingState& state, const char* data, size_t size,
                 std::vector<ReceivedMessage>& out)
{
    std::string& pending = state.pending;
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
    // A carry-over too short to tell a line from a record is searched again.
    const size_t searchedLine =
        pending.size() >= 6 && MessageAt(pending, 0, state.replyAwaited) == Shape::Line
            ? pending.size()
            : 0;
    pending.append(data, size);

    size_t pos = 0;
    while (pos < pending.size())
    {
        const size_t remaining = pending.size() - pos;
        const Shape shape = MessageAt(pending, pos, state.replyAwaited);
        if (shape == Shape::Undecided)
            break;
        if (shape == Shape::Line)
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
        // The rest of these bytes, too, are read as coming after the reply.
        state.replyAwaited = false;
    }
    pending.erase(0, pos);
}
