// Windows-1252, the lobby's code page, for test sources written in UTF-8: the lobby
// sends and records bytes, tests think in characters.
#pragma once

#include <optional>
#include <string>

namespace testlobby {

// Nothing when the text holds a character Windows-1252 cannot represent, or is not
// valid UTF-8.
std::optional<std::string> Utf8ToCp1252(const std::string& utf8);

// The five bytes Windows-1252 leaves undefined become U+FFFD.
std::string Cp1252ToUtf8(const std::string& bytes);

}  // namespace testlobby
