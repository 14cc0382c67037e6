/*
 * Byte-level work for the lobby's records and lines: little-endian u32 helpers, zlib compression
 * and inflation, length framing, login payloads, login replies, argument splitting and percent
 * escaping. Outgoing records are built as payload, then Deflate, then FrameRecord; incoming ones
 * are read the other way round, by inflating and then parsing the payload.
 */
#include "wire.h"

#include <zlib.h>

namespace testlobby {

const std::string kIdentificationRecord = std::string(
    "\x24\x00\x00\x00\x78\x9C\xB3\x59\x6C\x52\x74\xFD\xF7\xC3\x2A\x46\x4D\x8B"
    "\xC9\x46\xCF\x58\x7F\x33\x33\x30\x30\x84\x45\xF8\x03\x00\x7A\x1B\x08\xC0",
    36);

// Lowest byte first: 0x12345678 becomes the bytes 78 56 34 12.
std::string EncodeU32(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::uint32_t DecodeU32(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    // Walks from the highest byte down, so the last shift leaves the byte at the offset in the low
    // position.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

std::string Deflate(const std::string& data)
{
    // compressBound is zlib's worst-case output size, so one compress call fits; size then comes
    // back as the real length, and the string is cut to it.
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &size,
             reinterpret_cast<const Bytef*>(data.data()), data.size());
    out.resize(size);
    return out;
}

std::optional<std::string> Inflate(const std::string& stream, std::size_t limit)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::string out;
    char chunk[4096];
    int status = Z_OK;
    // Each pass fills up to 4096 bytes; the loop ends as soon as inflate or the checks below give
    // anything other than Z_OK.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
        // The check comes after appending, so output can pass the limit by up to one chunk before
        // the result is dropped.
        if (out.size() > limit)
            status = Z_BUF_ERROR;
        // No progress with input left means the stream stops short of its end.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            status = Z_BUF_ERROR;
    }
    // Z_STREAM_END with input still left means extra bytes follow the stream, which also yields
    // nothing.
    bool whole = status == Z_STREAM_END && z.avail_in == 0;
    // Runs on every path after a successful init, so zlib's state is freed even on failure.
    inflateEnd(&z);
    if (!whole)
        return std::nullopt;
    return out;
}

std::string FrameRecord(const std::string& body)
{
    // The length counts its own 4 bytes: a 10-byte body gets the prefix 14.
    return EncodeU32(static_cast<std::uint32_t>(body.size() + 4)) + body;
}

std::optional<LoginPayload> ParseLoginPayload(const std::string& payload)
{
    LoginPayload login;
    std::size_t at = 0;
    // The bounds are checked as payload.size() − at, which cannot wrap because at never passes the
    // size, rather than at + length, which could overflow for a huge length.
    auto readText = [&](std::string& text) {
        if (payload.size() - at < 4)
            return false;
        std::uint32_t length = DecodeU32(payload, at);
        at += 4;
        if (payload.size() - at < length)
            return false;
        text = payload.substr(at, length);
        at += length;
        return true;
    };
    if (!readText(login.name) || !readText(login.password))
        return std::nullopt;
    // Exactly 8 bytes must remain for the two u32 values; fewer or more gives nothing.
    if (payload.size() - at != 8)
        return std::nullopt;
    login.reserved1 = DecodeU32(payload, at);
    login.reserved2 = DecodeU32(payload, at + 4);
    return login;
}

std::string BuildLoginRecord(const std::string& name, const std::string& password)
{
    std::string payload = EncodeU32(static_cast<std::uint32_t>(name.size())) + name +
                          EncodeU32(static_cast<std::uint32_t>(password.size())) + password +
                          EncodeU32(0) + EncodeU32(0);
    return FrameRecord(Deflate(payload));
}

AcceptedReply DefaultAcceptedReply()
{
    AcceptedReply reply;
    reply.firstString = "OSTRANET-LOBBY-1";
    // 0x96 is the en dash of Windows-1252; the client must show it as such.
    reply.welcome =
        "<*>Welcome to <0xFF80FFFF>Ostranet<*> \x96 the lobby of Quorrin, Calvornis and "
        "Brennock. Be kind, and have fun!";
    // Bytes the client skips; never zero or 0xFF, so a reader that lands in them by
    // mistake does not find a tidy empty game list.
    for (int i = 0; i < 44; ++i)
        reply.unread += static_cast<char>(0x11 + (i * 5) % 0xE0);
    reply.games = {{0, "Quorrin"}, {1, "Calvornis"}, {2, "Brennock"}};
    return reply;
}

std::string AcceptedReplyPayload(const AcceptedReply& reply)
{
    std::string rest = EncodeU32(static_cast<std::uint32_t>(reply.firstString.size())) +
                       reply.firstString +
                       EncodeU32(static_cast<std::uint32_t>(reply.welcome.size())) +
                       reply.welcome;
    std::string unread = reply.unread;
    // Pads with NUL bytes or cuts, so exactly 44 bytes always go out.
    unread.resize(44, '\0');
    rest += unread;
    for (const GameInfo& game : reply.games) {
        // The id is written as one byte, followed by the length-prefixed name.
        rest += static_cast<char>(game.id);
        rest += EncodeU32(static_cast<std::uint32_t>(game.name.size())) + game.name;
    }
    rest += '\xFF';
    // The text length covers everything after it, so the client's bound never cuts.
    return EncodeU32(0) + EncodeU32(static_cast<std::uint32_t>(rest.size())) + rest;
}

std::string RefusedReplyPayload(const std::string& reason)
{
    return EncodeU32(2) + EncodeU32(static_cast<std::uint32_t>(reason.size())) + reason;
}

std::string BuildAcceptedReply(const AcceptedReply& reply)
{
    return FrameRecord(Deflate(AcceptedReplyPayload(reply)));
}

std::string BuildRefusedReply(const std::string& reason)
{
    return FrameRecord(Deflate(RefusedReplyPayload(reason)));
}

std::vector<std::string> SplitArguments(const std::string& line)
{
    std::vector<std::string> args;
    std::size_t at = 0;
    while (true) {
        // A quoted argument with no closing quote takes the rest of the line; a quote inside an
        // unquoted argument stays literal.
        if (at < line.size() && line[at] == '"') {
            std::size_t close = line.find('"', at + 1);
            if (close == std::string::npos) {
                args.push_back(line.substr(at + 1));
                break;
            }
            args.push_back(line.substr(at + 1, close - at - 1));
            // No blank is needed after the closing quote: "a"b gives the arguments a and b.
            at = close + 1;
        } else {
            std::size_t blank = line.find(' ', at);
            if (blank == std::string::npos)
                blank = line.size();
            args.push_back(line.substr(at, blank - at));
            at = blank;
        }
        // Runs of blanks count as one separator, and trailing blanks add no empty argument, but a
        // leading blank yields an empty first one.
        while (at < line.size() && line[at] == ' ')
            ++at;
        if (at >= line.size())
            break;
    }
    return args;
}

namespace {
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so replacing "%" with "%25" never finds its own
    // output again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
}  // namespace

std::string PercentEscape(const std::string& text)
{
    std::string out = text;
    // "%" must go first; otherwise the "%" of a fresh "%22" would turn it into "%2522".
    ReplaceAll(out, "%", "%25");
    ReplaceAll(out, "\"", "%22");
    return out;
}

std::string PercentUnescape(const std::string& text)
{
    std::string out = text;
    // Reverse order: a literal "%22" escapes to "%2522", in which "%22" does not occur, and then
    // "%25" turns it back into "%22".
    ReplaceAll(out, "%22", "\"");
    ReplaceAll(out, "%25", "%");
    return out;
}

}  // namespace testlobby
