/*
 * Walks UTF-8 text one character at a time. CharacterAt does the checking and gives the length by
 * which IsValid and Clean move on; Decode checks nothing itself and relies on the lead and
 * continuation bytes having been verified first.
 */
#include "common/Utf8.h"

#include <cstdint>

namespace utf8 {

namespace {

char32_t Decode(std::string_view text, size_t at, size_t length) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 1) return byte(0);
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  // C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  char32_t code = byte(0) & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

bool IsBlank(char32_t code) {
  return code == ' ' || code == 0xA0 || code == 0x3000 || (code >= 0x2000 && code <= 0x200B);
}

}  // namespace

size_t CharacterAt(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  unsigned char first = static_cast<unsigned char>(text[at]);
  if (first < 0x80) return 1;
  size_t length = (first & 0xE0) == 0xC0   ? 2
                  : (first & 0xF0) == 0xE0 ? 3
                  : (first & 0xF8) == 0xF0 ? 4
                                           : 0;
  if (length == 0 || text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 0;
  }
  // Indexed by length, to refuse overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes
  // must reach.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t code = Decode(text, at, length);
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsValid(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t length = CharacterAt(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool IsControl(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

std::string Clean(std::string_view text, size_t maxBytes, size_t maxCharacters) {
  std::string kept;
  size_t characters = 0;
  size_t lastShown = 0;  // the length of kept up to its last character that is not a blank
  for (size_t at = 0; at < text.size();) {
    size_t length = CharacterAt(text, at);
    if (length == 0) {
      // Skips a single byte, so a good character right after a broken sequence is still found.
      ++at;
      continue;
    }
    char32_t code = Decode(text, at, length);
    bool blank = IsBlank(code);
    if (!IsControl(code) && !(blank && kept.empty())) {
      // Stops at the first character that does not fit, instead of trying shorter ones after it.
      if (kept.size() + length > maxBytes || characters == maxCharacters) break;
      kept.append(text.substr(at, length));
      ++characters;
      if (!blank) lastShown = kept.size();
    }
    at += length;
  }
  // Cuts trailing blanks, including those exposed by a limit: "a b" limited to 2 characters ends
  // as "a".
  kept.resize(lastShown);
  return kept;
}

}  // namespace utf8
