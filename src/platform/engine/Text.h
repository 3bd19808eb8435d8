#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// A text element. Inline symbols such as "<sprite=0>" (coin) are drawn as pictures; with
// richText off the text is drawn exactly as it stands. Line breaks ("\n") start new lines.
class Text : public Component {
 public:
  enum class Align { Left, Center, Right };
  // The face: the court's own, the heavy display face (titles, numbers, buttons) or the body face.
  enum class Font { Default, Display, Body };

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
  Font font = Font::Default;
  Color shadow = Color::Clear();    // a drop shadow under the glyphs when not clear
  Vec2 shadowOffset{0.0f, -0.08f};  // the shadow's offset, in text heights
  Vec2 offset;  // where the text is anchored, from the node, in the node's units
};
