#pragma once

#include <optional>
#include <string>
#include <string_view>

// Random secrets and their hashes, from libsodium.
namespace secrets {
// Starts libsodium; false when it cannot (the server then refuses to start).
bool Init();
// A new random value of `bytes` random bytes, as lower-case hex.
std::string RandomHex(size_t bytes);
// SHA-256 of a secret as hex: tokens and codes are stored only in this form.
std::string HashToken(std::string_view token);
// An Argon2id hash of a password in libsodium's self-describing text form; nullopt when out of
// memory.
std::optional<std::string> HashPassword(std::string_view password);
// True when the password matches a hash made by HashPassword.
bool VerifyPassword(std::string_view password, const std::string& hash);
// Compares two secrets in constant time.
bool Equal(std::string_view a, std::string_view b);
// True for a value that RandomHex could have made with `bytes` bytes.
bool LooksLikeHex(std::string_view value, size_t bytes);
}  // namespace secrets
