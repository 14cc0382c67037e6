// The lobby's wire formats, as the server sees them: length-prefixed zlib records
// (identification and login in, login reply out) and NUL-terminated text lines.
// Pure byte work, no sockets, so the server and the tests build and check the same
// bytes. Every text here is a byte string in the lobby's code page (Windows-1252).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testlobby {

// The one identification record the lobby accepts, byte for byte: u32 36, then the
// zlib stream of a 16-byte client identifier, u32 3 and "VXO".
extern const std::string kIdentificationRecord;

// The refusal reasons the client knows by their exact text.
inline constexpr const char* kReasonInvalidCharacters = "translateInvalidCharactersInName";
inline constexpr const char* kReasonInvalidUserName = "translateInvalidUserName";
inline constexpr const char* kReasonInvalidPassword = "translateInvalidPassword";
inline constexpr const char* kReasonAlreadyLoggedIn = "translateAlreadyLogIn";

std::string EncodeU32(std::uint32_t value);
// Reads a little-endian u32 at the offset; the caller makes sure 4 bytes are there.
std::uint32_t DecodeU32(const std::string& bytes, std::size_t offset);

// zlib stream (RFC 1950) of the data, default level, however long the data is.
std::string Deflate(const std::string& data);
// Inflates a whole zlib stream; nothing when it is damaged, incomplete, followed by
// extra bytes, or inflates to more than the limit.
std::optional<std::string> Inflate(const std::string& stream, std::size_t limit = 1 << 20);

// u32 (size of the body + 4), then the body.
std::string FrameRecord(const std::string& body);

// What the client's login record carries once inflated.
struct LoginPayload {
    std::string name;      // bytes as received, no terminator
    std::string password;  // bytes as received, no terminator
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
};

// Nothing unless the payload is exactly the two length-prefixed texts and two u32.
std::optional<LoginPayload> ParseLoginPayload(const std::string& payload);
// The client's side, for tests that play the client: payload compressed and framed.
std::string BuildLoginRecord(const std::string& name, const std::string& password);

struct GameInfo {
    std::uint8_t id = 0;  // 0xFF would end the list; the builder writes what it is given
    std::string name;
};

// The content of an accepted login reply.
struct AcceptedReply {
    std::string firstString;
    std::string welcome;  // CP1252, "<*>" marks the client's default colour
    std::string unread;   // sent as the 44 bytes the client skips; padded or cut to 44
    std::vector<GameInfo> games;  // written in order, then the end byte 0xFF
};

// The network's defaults: a welcome text with "<*>" markers and a CP1252 character,
// and the three games Quorrin (0), Calvornis (1) and Brennock (2).
AcceptedReply DefaultAcceptedReply();

// Uncompressed payloads, for tests that frame them themselves.
std::string AcceptedReplyPayload(const AcceptedReply& reply);
std::string RefusedReplyPayload(const std::string& reason);

// Complete records: payload compressed and framed.
std::string BuildAcceptedReply(const AcceptedReply& reply);
std::string BuildRefusedReply(const std::string& reason);

// One server line on the wire: the text and its NUL.
inline std::string ServerLine(const std::string& text) { return text + '\0'; }

// Splits a line into blank-separated arguments; a double quote at the start of an
// argument groups up to the next double quote. Used to read the client's commands.
std::vector<std::string> SplitArguments(const std::string& line);

// Wraps a text in double quotes, as lines and commands carry their arguments.
inline std::string Quote(const std::string& text) { return '"' + text + '"'; }

// Free text inside a quoted argument: "%" as "%25", then the double quote as "%22";
// the unescape undoes it in the reverse order.
std::string PercentEscape(const std::string& text);
std::string PercentUnescape(const std::string& text);

}  // namespace testlobby
