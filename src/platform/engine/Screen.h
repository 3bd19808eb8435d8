#pragma once

#include "common/Vec2.h"

// A rectangle in screen pixels, origin bottom-left.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The screen: its size in pixels, the safe area (clear of notches and rounded corners), and the
// game's interface layout, which is 1920 units high with its origin at the centre.
struct Screen {
  static constexpr float kLayoutHeight = 1920.0f;

  int width = 540;
  int height = 960;
  PixelRect safeArea{0, 0, 540, 960};
  float dpi = 160.0f;

  // Width over height.
  float Aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
  // Pixels per layout unit.
  float LayoutScale() const { return height / kLayoutHeight; }
  // Layout width in units.
  float LayoutWidth() const { return kLayoutHeight * Aspect(); }
  // A screen pixel position in layout units.
  Vec2 PixelToLayout(Vec2 pixel) const {
    float s = LayoutScale();
    return {(pixel.x - width * 0.5f) / s, (pixel.y - height * 0.5f) / s};
  }
  // A layout position in screen pixels.
  Vec2 LayoutToPixel(Vec2 layout) const {
    float s = LayoutScale();
    return {layout.x * s + width * 0.5f, layout.y * s + height * 0.5f};
  }
  // Resizes the screen; the safe area becomes the whole screen.
  void Resize(int w, int h) {
    width = w;
    height = h;
    safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  }
};
