#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/UiLayoutListener.h"

class Sprite;

// Keeps the node's picture inside the node's rectangle: stretched over it, or as large as fits
// with the picture's own shape (width over height) kept, centred.
class UiImage : public Component, public UiLayoutListener {
 public:
  float aspect = 0.0f;  // the picture's width over height; 0 stretches it over the rectangle

  // The picture the image places.
  Sprite* sprite() const;
  void OnLayout(const UiRect& rect) override;
};
