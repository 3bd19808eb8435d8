#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Text.h"

class TextMeasure;

// Fits a text into a box: the largest size from a wanted one down to a smallest one at which its
// lines (wrapped at word boundaries, or only at its own line breaks) fit the box's width and
// height. At the smallest size a text that still does not fit keeps its lines (a single line
// is cut with an ellipsis). Inline symbols ("<sprite=0>") count as one square each; a text with
// symbols stays on one line.
class TextFit {
 public:
  struct Request {
    std::string_view text;
    Vec2 box;
    float maxSize = 44.0f;
    float minSize = 34.0f;
    bool wrap = true;
    bool ellipsis = true;
    bool richText = true;
    Text::Font font = Text::Font::Body;
    bool bold = false;
  };
  struct Result {
    std::vector<std::string> lines;
    float size = 0.0f;
    bool fits = false;  // false: even the smallest size overflows the box
    // The lines joined with line breaks, as a Text draws them.
    std::string Joined() const;
  };

  // Fits the text with a measure of the fonts.
  static Result Fit(const Request& request, const TextMeasure& measure);
  // The width of one line of rich or plain text at a size.
  static float LineWidth(std::string_view line, float size, const Request& style,
                         const TextMeasure& measure);
  // Breaks a text into lines no wider than width at a size (its own line breaks kept; a word
  // wider than the box is cut between letters).
  static std::vector<std::string> Wrap(std::string_view text, float width, float size,
                                       const Request& style, const TextMeasure& measure);
  // True when a text holds inline symbols.
  static bool HasSymbols(std::string_view text);
};
