/*
 * Turns text into account keys and back: each character is narrowed to one byte, and the bytes are
 * Base64-coded with one of two 64-symbol alphabets; decoding rebuilds the bytes and maps them back
 * through the code page.
 */
#include "text/account_key.h"

#include "platform/codepage.h"

namespace
{
const char kKeyAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
// A fixed permutation of the key alphabet; only legacy password entries use it.
const char kPasswordAlphabet[] = "Qm7Xa-Kd2ZpW9LvE+cJr0TfYh4UsN1bGk8MeIo6RxyDzq3VwA5lCgHtSjOBuPnFi";

const char* Alphabet(bool passwordAlphabet)
{
    return passwordAlphabet ? kPasswordAlphabet : kKeyAlphabet;
}

// A symbol outside the alphabet counts as 0, so a lookup never leaves the 64 symbols.
unsigned SymbolValue(const char* alphabet, wxUniChar symbol)
{
    for (unsigned i = 0; i < 64; ++i)
        if (symbol == static_cast<wxUniChar>(alphabet[i]))
            return i;
    return 0;
}
} // namespace

std::string EightBitForm(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxUniChar c : text)
    {
        if (c.GetValue() < 128)
        {
            bytes.push_back(static_cast<char>(c.GetValue()));
            continue;
        }
        char byte = '?';
        ToLobbyByte(c, byte);
        bytes.push_back(byte);
    }
    return bytes;
}

wxString EncodeBase64(const wxString& text, bool passwordAlphabet)
{
    const char* alphabet = Alphabet(passwordAlphabet);
    const std::string b = EightBitForm(text);
    wxString out;
    // Four symbols for every started group of three bytes, so 5 bytes give 8 symbols.
    out.reserve((b.size() + 2) / 3 * 4);
    for (size_t i = 0; i < b.size(); i += 3)
    {
        // Example: "ab" is 0x61 0x62, giving the symbols 24 (Y), 16 + 6 = 22 (W), 8 (I) and "="
        // for the missing third byte, so "YWI=".
        const unsigned b0 = static_cast<unsigned char>(b[i]);
        const bool has1 = i + 1 < b.size();
        const bool has2 = i + 2 < b.size();
        const unsigned b1 = has1 ? static_cast<unsigned char>(b[i + 1]) : 0;
        const unsigned b2 = has2 ? static_cast<unsigned char>(b[i + 2]) : 0;
        out += alphabet[b0 >> 2];
        // The multiplications with % 64 keep the low bits of a byte moved up, as a shift and mask
        // would.
        out += alphabet[(b0 * 16 % 64) + (b1 >> 4)];
        out += has1 ? alphabet[(b1 * 4 % 64) + (b2 >> 6)] : '=';
        out += has2 ? alphabet[b2 % 64] : '=';
    }
    return out;
}

wxString DecodeBase64(const wxString& text, bool passwordAlphabet)
{
    const char* alphabet = Alphabet(passwordAlphabet);
    const size_t n = text.length();
    std::string bytes;
    for (size_t i = 0; i < n; i += 4)
    {
        const unsigned v1 = SymbolValue(alphabet, text[i]);
        // A lone symbol in the last group has no second symbol: it counts as 0.
        const unsigned v2 = i + 1 < n ? SymbolValue(alphabet, text[i + 1]) : 0;
        // Decoding "YWI=": 24 * 4 + (22 >> 4) = 97 ("a"), then 22 * 16 + (8 >> 2) = 354, masked to
        // 98 ("b"); the mask drops the bits the earlier byte already used.
        bytes.push_back(static_cast<char>((v1 * 4 + (v2 >> 4)) & 0xFF));
        // A group cut short by the text's end gives what it can; i then passes n and the loop
        // ends.
        if (i + 2 >= n)
            continue;
        // Padding ends the whole decoding, so any symbols after it are ignored.
        if (text[i + 2] == '=')
            break;
        const unsigned v3 = SymbolValue(alphabet, text[i + 2]);
        bytes.push_back(static_cast<char>((v2 * 16 + (v3 >> 2)) & 0xFF));
        if (i + 3 >= n)
            continue;
        if (text[i + 3] == '=')
            break;
        const unsigned v4 = SymbolValue(alphabet, text[i + 3]);
        bytes.push_back(static_cast<char>((v3 * 64 + v4) & 0xFF));
    }
    return FromLobbyBytes(bytes);
}
