#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// A picture drawn at its node: an art name from assets/, its tint and alpha, flips and draw order.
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
  int order = 0;  // higher draws later (on top)
};
