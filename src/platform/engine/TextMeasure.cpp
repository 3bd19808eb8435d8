#include "platform/engine/TextMeasure.h"

float TextMeasure::LineWidth(std::string_view line, float size, Text::Font font, bool bold) const {
  // Advances in line heights, close to the game's faces: narrow marks, the space, wide capitals,
  // digits and the rest. A UTF-8 letter counts once, at its lead byte.
  float em = 0.0f;
  for (char ch : line) {
    auto c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) == 0x80) continue;
    if (c == ' ') {
      em += 0.27f;
    } else if (c == 'i' || c == 'l' || c == 'j' || c == 'I' || c == '.' || c == ',' || c == '\'' ||
               c == '!' || c == ':' || c == ';' || c == '|') {
      em += 0.26f;
    } else if (c == 'M' || c == 'W' || c == 'm' || c == 'w') {
      em += 0.78f;
    } else if (c >= 'A' && c <= 'Z') {
      em += 0.64f;
    } else if (c >= '0' && c <= '9') {
      em += 0.55f;
    } else {
      em += 0.52f;
    }
  }
  float face = font == Text::Font::Display ? 0.95f : 1.0f;
  return em * size * face * (bold ? 1.06f : 1.0f);
}
