#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// The borders of a nine-slice picture in the picture's own units (its SVG's size): the corners
// keep their size, the edges stretch one way and the middle both ways.
struct SpriteSlice {
  float left = 0, bottom = 0, right = 0, top = 0;
  // True when the picture is drawn in nine slices.
  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// A picture drawn at its node: an art name from assets/, its tint and alpha, flips and draw order.
// With slice borders it is a nine-slice panel: its size stretches the middle, not the corners.
class Sprite : public Component {
 public:
  Sprite() = default;
  explicit Sprite(std::string pictureName, Vec2 sizeInUnits = {1.0f, 1.0f}, int drawOrder = 0)
      : picture(std::move(pictureName)), size(sizeInUnits), order(drawOrder) {}

  std::string picture;           // art name, such as "ball" (empty draws nothing)
  Vec2 size{1.0f, 1.0f};         // drawn size in the node's units before its scale
  Vec2 pivot{0.5f, 0.5f};        // the point of the picture placed at the node, 0..1
  Color color = Color::White();  // tint; its alpha is the picture's alpha
  bool flipX = false;
  bool flipY = false;
  int order = 0;            // higher draws later (on top)
  SpriteSlice slice;        // nine-slice borders (none: the picture stretches whole)
  float sliceScale = 1.0f;  // node units per picture unit for the borders
};
