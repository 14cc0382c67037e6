// Per-user secret protection: data sealed here can be opened again only by the same
// user on the same machine, with a random key kept in a file only that user can read.
// The key and the data never reach a log or the screen.
#pragma once

#include <optional>
#include <string>

// A sealed entry is this mark followed by standard Base64 of the nonce and the box.
inline constexpr const char* kProtectedEntryMark = "prot1:";

// $XDG_CONFIG_HOME/vexo/secret.key, else ~/.config/vexo/secret.key; empty when
// neither a configuration home nor a home directory is known.
std::string SecretKeyPath();

bool IsProtectedEntry(const std::string& entry);

// Seals the bytes, creating the key on first use. Nothing when no key can be had.
std::optional<std::string> ProtectSecret(const std::string& plain);

// Nothing when the entry is not sealed, is damaged, or the key is missing or another.
std::optional<std::string> OpenSecret(const std::string& entry);
