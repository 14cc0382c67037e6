// The two records the client writes when a connection opens. Both are framed the
// same way: a u32 little-endian length of the whole record (these 4 bytes included),
// then a zlib stream of the payload. Byte strings are std::string (they hold zeros).
#pragma once

#include <string>

#include <wx/string.h>

// The value's two's-complement bytes, least significant first (36 -> 24 00 00 00).
std::string EncodeInt32(int value);

// The zlib stream (default level) of the data, whatever its length.
std::string CompressBytes(const std::string& data);

// The complete login record for an account: the payload is u32 N1, the name's bytes,
// u32 N2, the password's bytes, u32 0, u32 0, with both texts in the lobby code page
// (a character it cannot hold as "?"; the counts are of bytes, not characters).
std::string BuildLoginRecord(const wxString& name, const wxString& password);

// The fixed 36-byte record by which the lobby recognises this client. Every
// connection writes the same bytes, before the login record. Made on the first call,
// which registers DestroyIdentificationRecord to release it at program exit.
const std::string& IdentificationRecord();
void DestroyIdentificationRecord();
