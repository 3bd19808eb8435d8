/*
 * Wraps libsodium for random tokens, token hashes and password hashes. Init has to succeed before
 * the other functions are used. Tokens get a fast, repeatable hash that can serve as a look-up
 * key, while passwords get a slow, salted one that can only be verified.
 */
#include "server/accounts/Secrets.h"

#include <sodium.h>

#include <vector>

namespace secrets {

namespace {
// Argon2id cost: two passes over 19 MiB, the widely recommended floor for interactive logins,
// so a burst of sign-ins cannot exhaust the server's memory.
constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 19u * 1024u * 1024u;

std::string ToHex(const unsigned char* data, size_t size) {
  // sodium_bin2hex also writes a closing zero, so the buffer is one longer than the text and is
  // cut back afterwards.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), data, size);
  hex.resize(size * 2);
  return hex;
}
}  // namespace

bool Init() {
  // sodium_init returns 1 when it has already run, which is also success.
  return sodium_init() >= 0;
}

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> data(bytes);
  randombytes_buf(data.data(), data.size());
  return ToHex(data.data(), data.size());
}

std::string HashToken(std::string_view token) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
  return ToHex(digest, sizeof digest);
}

std::optional<std::string> HashPassword(std::string_view password) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), kOpsLimit, kMemLimit,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  return std::string(hash);
}

bool VerifyPassword(std::string_view password, const std::string& hash) {
  // The salt and cost are read from the hash itself, so hashes made before a change of the limits
  // above still verify.
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool Equal(std::string_view a, std::string_view b) {
  // sodium_memcmp needs equal sizes.
  if (a.size() != b.size()) return false;
  return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool LooksLikeHex(std::string_view value, size_t bytes) {
  if (value.size() != bytes * 2) return false;
  for (char c : value) {
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    if (!hex) return false;
  }
  return true;
}

}  // namespace secrets
