#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/UiLayoutListener.h"

class Sprite;

// Keeps the node's picture (usually a nine-slice panel) the size of the node's rectangle, with
// an outset on each side for art that reaches beyond its box (a soft shadow).
class UiPanel : public Component, public UiLayoutListener {
 public:
  float outsetLeft = 0, outsetBottom = 0, outsetRight = 0, outsetTop = 0;

  // The picture the panel sizes.
  Sprite* sprite() const;
  void OnLayout(const UiRect& rect) override;
};
