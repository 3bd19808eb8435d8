#pragma once

#include <string_view>

#include "platform/engine/Text.h"

// Measures how wide a line of text is drawn, for texts that wrap or shrink to fit their box. The
// window measures with its own fonts; without one (headless runs, tests) a close estimate from
// the letters' usual widths serves.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // The width, in the text's units, of one line of plain text drawn `size` units high.
  virtual float LineWidth(std::string_view line, float size, Text::Font font, bool bold) const;
};
