/*
 * Builds the bytes of the two records a connection writes first. BuildLoginRecord packs the
 * counted name and password plus two zero words, compresses them with CompressBytes and prefixes
 * the length made by EncodeInt32. IdentificationRecord instead hands out a fixed byte table,
 * copied once into a heap string held in g_identificationRecord until program exit.
 */
#include "session/records.h"

#include <cstdlib>

#include <zlib.h>

#include "platform/codepage.h"

std::string EncodeInt32(int value)
{
    // Casting to unsigned keeps the shifts well defined for negative values; -1 gives FF FF FF FF.
    const auto v = static_cast<unsigned int>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return bytes;
}

std::string CompressBytes(const std::string& data)
{
    // Sized by compressBound, so a long name or password still gives a complete
    // stream rather than one cut off at a fixed area.
    uLongf length = compressBound(data.size());
    std::string out(length, '\0');
    compress(reinterpret_cast<Bytef*>(&out[0]), &length,
             reinterpret_cast<const Bytef*>(data.data()), data.size());
    // compress sets length to the number of bytes it wrote, so the buffer is trimmed to the
    // stream.
    out.resize(length);
    return out;
}

namespace
{
void AppendCounted(std::string& payload, const wxString& text)
{
    const std::string bytes = ToLobbyBytes(text);
    // The count is taken from the converted bytes, which can differ from the wxString's character
    // count.
    payload += EncodeInt32(static_cast<int>(bytes.size()));
    payload += bytes;
}
} // namespace

std::string BuildLoginRecord(const wxString& name, const wxString& password)
{
    std::string payload;
    AppendCounted(payload, name);
    AppendCounted(payload, password);
    payload += EncodeInt32(0);
    payload += EncodeInt32(0);
    const std::string stream = CompressBytes(payload);
    // The +4 counts the length field itself, so a 20-byte stream gets the length 24.
    return EncodeInt32(static_cast<int>(stream.size() + 4)) + stream;
}

namespace
{
const std::string* g_identificationRecord = nullptr;
} // namespace

void DestroyIdentificationRecord()
{
    delete g_identificationRecord;
    // Reset to null so that a later IdentificationRecord call builds the string again rather than
    // returning a deleted one.
    g_identificationRecord = nullptr;
}

const std::string& IdentificationRecord()
{
    // Only the first call builds the string; later calls return the same object, so the reference
    // stays valid until DestroyIdentificationRecord runs.
    if (g_identificationRecord == nullptr)
    {
        // Length 36, then the stream of: a 16-byte client identifier, u32 3, "VXO".
        static const unsigned char kBytes[36] = {
            0x24, 0x00, 0x00, 0x00, 0x78, 0x9C, 0xB3, 0x59, 0x6C, 0x52, 0x74, 0xFD,
            0xF7, 0xC3, 0x2A, 0x46, 0x4D, 0x8B, 0xC9, 0x46, 0xCF, 0x58, 0x7F, 0x33,
            0x33, 0x30, 0x30, 0x84, 0x45, 0xF8, 0x03, 0x00, 0x7A, 0x1B, 0x08, 0xC0,
        };
        g_identificationRecord = new std::string(reinterpret_cast<const char*>(kBytes), sizeof kBytes);
        std::atexit(DestroyIdentificationRecord);
    }
    return *g_identificationRecord;
}
