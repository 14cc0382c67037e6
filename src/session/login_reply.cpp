/*
 * Inflates the login reply's zlib stream into a buffer of at most kLoginReplyArea bytes and
 * decodes it: a little-endian status, then either a refusal reason or the accepted fields, welcome
 * text and game table. ContentReader bounds each read the decoder makes of the inflated content,
 * so a field cut short ends the decoding instead of reading past it. LookUpGameName later maps a
 * game id, given as text, to a name from that table.
 */
#include "session/login_reply.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <zlib.h>

#include "platform/codepage.h"

namespace
{
// Reads of the inflated content that stay inside it.
class ContentReader
{
public:
    explicit ContentReader(const std::string& content) : m_content(content) {}

    size_t Size() const { return m_content.size(); }

    // Compares in 64 bits and subtracts only once pos is known to be within the size, so a huge
    // pos plus count cannot wrap round and pass.
    bool Has(uint64_t pos, uint64_t count) const
    {
        return pos <= m_content.size() && count <= m_content.size() - pos;
    }

    // Little-endian; nothing here checks bounds, so callers check Has(pos, 4) first.
    uint32_t U32(size_t pos) const
    {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(m_content[pos + i]);
        return value;
    }

    unsigned char Byte(size_t pos) const { return static_cast<unsigned char>(m_content[pos]); }

    // Up to count bytes from pos; fewer when the content ends first.
    std::string Bytes(uint64_t pos, uint64_t count) const
    {
        if (pos >= m_content.size())
            return std::string();
        return m_content.substr(pos, count);
    }

private:
    const std::string& m_content;
};

// One character per byte, each byte converted alone.
wxString GameName(const std::string& bytes)
{
    return FromLobbyBytesOneByOne(bytes);
}

wxString WelcomeText(std::string bytes)
{
    const std::string star = "<*>";
    const std::string white = "<0xFFFFFFFF>";
    // Each "<*>" becomes "<0xFFFFFFFF>" before the bytes are converted.
    for (size_t at = bytes.find(star); at != std::string::npos; at = bytes.find(star, at))
        bytes.replace(at, star.size(), white);
    return FromLobbyBytes(bytes);
}

// Each entry is an id byte, a u32 name length and the name; 0xFF where an id would be, the end of
// the content, or an entry cut short ends the table. For example 03 02 00 00 00 'a' 'b' gives id
// 3, name "ab", and moves pos by 7.
void ReadGames(const ContentReader& reader, uint64_t pos, std::vector<GameEntry>& games)
{
    while (reader.Has(pos, 1) && reader.Byte(pos) != 0xFF)
    {
        if (!reader.Has(pos + 1, 4))
            return;
        const uint32_t length = reader.U32(pos + 1);
        if (!reader.Has(pos + 5, length))
            return;
        GameEntry entry;
        // The id byte is read as signed, so 0xFE gives -2.
        entry.id = static_cast<signed char>(reader.Byte(pos));
        entry.name = GameName(reader.Bytes(pos + 5, length));
        games.push_back(entry);
        pos += 5 + uint64_t(length);
    }
}
} // namespace

LoginReply ParseLoginReply(const std::string& stream)
{
    std::string content(kLoginReplyArea, '\0');
    uLongf length = content.size();
    // A stream that would inflate past kLoginReplyArea bytes, or a broken one, makes uncompress
    // fail, and a default reply is returned.
    if (uncompress(reinterpret_cast<Bytef*>(&content[0]), &length,
                   reinterpret_cast<const Bytef*>(stream.data()), stream.size()) != Z_OK)
        return LoginReply();
    content.resize(length);
    return DecodeLoginReply(content);
}

LoginReply DecodeLoginReply(const std::string& content)
{
    LoginReply reply;
    const ContentReader reader(content);
    if (reader.Size() < 8)
        return reply;
    const auto status = static_cast<int32_t>(reader.U32(0));
    // The text bound is clamped to what follows the 8-byte header: with 20 bytes of content and
    // 100 stored, it is 12.
    const uint64_t textBound = std::min<uint64_t>(reader.U32(4), reader.Size() - 8);

    if (status == 2)
    {
        reply.status = LoginReply::Refused;
        reply.refusalReason = FromLobbyBytes(reader.Bytes(8, textBound));
        return reply;
    }
    if (status != 0 || !reader.Has(8, 4))
        return reply;

    const uint64_t firstLength = reader.U32(8);
    // A first field longer than the text bound leaves the reply at its default, not accepted.
    if (firstLength > textBound)
        return reply;
    reply.status = LoginReply::Accepted;

    // Past here the reply is used up to the end of its content: the login itself
    // must not fail because a trailing field is cut short.
    const uint64_t welcomeAt = 12 + firstLength;
    if (!reader.Has(welcomeAt, 4))
        return reply;
    const uint64_t welcomeLength = reader.U32(welcomeAt);
    reply.welcomeText = WelcomeText(reader.Bytes(welcomeAt + 4, welcomeLength));
    // The 44 bytes after the welcome text are skipped before the game table.
    ReadGames(reader, welcomeAt + 4 + welcomeLength + 44, reply.games);
    return reply;
}

wxString LookUpGameName(const std::vector<GameEntry>& games, const wxString& idText)
{
    const std::wstring text = idText.ToStdWstring();
    wchar_t* end = nullptr;
    errno = 0;
    // A text with no leading number, or one out of long's range, falls through to the default
    // name, as does an id that no entry has.
    const long id = std::wcstol(text.c_str(), &end, 10);
    if (end != text.c_str() && errno != ERANGE)
    {
        for (const GameEntry& game : games)
            if (game.id == id)
                return game.name;
    }
    return "Quorrin";
}
