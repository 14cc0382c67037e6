/*
 * Tests the byte records sent to the lobby: EncodeInt32's little-endian layout, the login record's
 * counted name and password in the lobby code page, and the fixed identification record. Unframe
 * checks that a record's first 4 bytes hold its whole size and inflates the rest with zlib, so
 * each test compares plain payloads.
 */
#include <climits>
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/codepage.h"
#include "session/records.h"

namespace
{
// The payload of a framed record; fails the test when the frame or stream is broken.
std::string Unframe(const std::string& record)
{
    EXPECT_GE(record.size(), 4u);
    if (record.size() < 4)
        return std::string();
    // The length field counts the whole record, its own 4 bytes included.
    EXPECT_EQ(EncodeInt32(static_cast<int>(record.size())), record.substr(0, 4));
    // 64 KiB holds every payload these tests build; uncompress reports an error rather than
    // overrun if a payload were larger.
    std::string out(1 << 16, '\0');
    uLongf length = out.size();
    EXPECT_EQ(Z_OK, uncompress(reinterpret_cast<Bytef*>(&out[0]), &length,
                               reinterpret_cast<const Bytef*>(record.data() + 4),
                               record.size() - 4));
    out.resize(length);
    return out;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}
} // namespace

TEST(Records, EncodeInt32IsLittleEndianTwosComplement)
{
    EXPECT_EQ(Bytes({0x24, 0, 0, 0}), EncodeInt32(36));
    EXPECT_EQ(Bytes({0xFF, 0xFF, 0xFF, 0xFF}), EncodeInt32(-1));
    EXPECT_EQ(Bytes({0x78, 0x56, 0x34, 0x12}), EncodeInt32(0x12345678));
    // INT_MIN sets only the sign bit, the top bit of the last byte.
    EXPECT_EQ(Bytes({0, 0, 0, 0x80}), EncodeInt32(INT_MIN));
}

TEST(Records, LoginRecordCarriesCountedNameAndPassword)
{
    const std::string zeros4(4, '\0');
    const struct
    {
        const wchar_t* name;
        const wchar_t* password;
        std::string payload;
    } cases[] = {
        {L"", L"", std::string(16, '\0')},
        {L"abc", L"pw", EncodeInt32(3) + "abc" + EncodeInt32(2) + "pw" + zeros4 + zeros4},
        {L"J\u00fcrg", L"\u20ac", EncodeInt32(4) + "J\xFCrg" + EncodeInt32(1) + "\x80" + zeros4 + zeros4},
        // A character the lobby code page cannot hold goes out as "?".
        {L"a\u0142b", L"x\U0001F600", EncodeInt32(3) + "a?b" + EncodeInt32(2) + "x?" + zeros4 + zeros4},
    };
    // Payload: name byte count, name, password byte count, password, then 8 zero bytes; with both
    // empty that is 16 zeros.
    for (const auto& c : cases)
        EXPECT_EQ(c.payload, Unframe(BuildLoginRecord(c.name, c.password))) << c.payload;
}

TEST(Records, LoginRecordCountsTheBytesOfADoubleByteCodePage)
{
    const ScopedLobbyCodePage japanese(932);
    const std::string zeros4(4, '\0');
    // Two characters become four bytes under code page 932, and the count is of bytes (4), not
    // characters.
    EXPECT_EQ(EncodeInt32(4) + "\x82\xB1\x82\xF1" + EncodeInt32(1) + "x" + zeros4 + zeros4,
              Unframe(BuildLoginRecord(L"\u3053\u3093", L"x")));
}

TEST(Records, LongPasswordStillGivesACompleteStream)
{
    // Random-looking bytes compress badly: the stream is well over a kilobyte.
    wxString password;
    unsigned seed = 12345;
    // A fixed seed gives the same 2000 characters on every run, each between '!' and 'z'.
    for (int i = 0; i < 2000; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        password += wxUniChar('!' + (seed >> 16) % 90);
    }
    const std::string record = BuildLoginRecord("bob", password);
    // More than 1028 bytes: 4 for the length plus over a kilobyte of stream.
    EXPECT_GT(record.size(), 1028u);
    const std::string payload = Unframe(record);
    // 16 fixed bytes plus 3 name bytes and 2000 password bytes. The password's count follows the
    // 4-byte name count and 3 name bytes at offset 7, and the password starts at 11.
    ASSERT_EQ(16u + 3 + 2000, payload.size());
    EXPECT_EQ(EncodeInt32(2000), payload.substr(7, 4));
    EXPECT_EQ(password.ToStdString(), payload.substr(11, 2000));
}

TEST(Records, IdentificationRecordHoldsIdentifierAndLetters)
{
    const std::string& record = IdentificationRecord();
    // 36 bytes in all: 4 for the frame length, the rest compressed stream.
    ASSERT_EQ(36u, record.size());
    const std::string identifier = Bytes({0x3c, 0xa3, 0x34, 0x72, 0xd7, 0xfb, 0xe1, 0x7a,
                                          0x01, 0x29, 0x38, 0x93, 0x32, 0xe6, 0x05, 0xfb});
    // The payload is the 16 identifier bytes, a count of 3 and three letters.
    EXPECT_EQ(identifier + EncodeInt32(3) + "VXO", Unframe(record));

    // Released early, it is made again with the same bytes.
    const std::string copy = record;
    DestroyIdentificationRecord();
    EXPECT_EQ(copy, IdentificationRecord());
}
