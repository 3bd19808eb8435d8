#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// A text element. Inline symbols such as "<sprite=0>" (coin) are drawn as pictures; with
// richText off the text is drawn exactly as it stands.
class Text : public Component {
 public:
  enum class Align { Left, Center, Right };

  Text() = default;
  explicit Text(std::string value, float sizeInUnits = 60.0f)
      : text(std::move(value)), size(sizeInUnits) {}

  std::string text;
  Color color = Color::White();
  float size = 60.0f;  // glyph height in the node's units
  Align align = Align::Center;
  bool bold = true;
  bool richText = true;  // whether inline symbols and tags are honoured
  Color outline = Color::Clear();
  float maxWidth = 0.0f;  // wraps when positive
  int order = 0;
};
