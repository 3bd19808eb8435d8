/*
 * Translates colours to and from hex text. Text holds 8 bits per channel, so writing a colour
 * rounds each channel to the nearest 1/255.
 */
#include "platform/engine/Color.h"

#include <cmath>
#include <cstdio>

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

Color Color::FromHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return White();
  // With six digits the fourth byte is never written and alpha stays opaque.
  uint8_t bytes[4] = {255, 255, 255, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[i * 2]);
    int lo = HexDigit(hex[i * 2 + 1]);
    if (hi < 0 || lo < 0) return White();
    bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string_view Color::ToHex(char (&buffer)[10]) const {
  auto byte = [](float v) {
    // Clamping first keeps each channel to two digits; 0.5 gives 127.5, rounds to 128 and prints
    // as 80.
    return static_cast<unsigned>(std::lround((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255.0f));
  };
  // The long form fills the buffer exactly: '#', eight digits and the terminator.
  int n = a >= 1.0f
              ? std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", byte(r), byte(g), byte(b))
              : std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b),
                              byte(a));
  return std::string_view(buffer, static_cast<size_t>(n));
}
