#pragma once

#include "common/Vec2.h"
#include "platform/engine/Screen.h"

// The court view: an orthographic camera 28 world units high whose half-width follows the
// screen's aspect. Moving it (table jolt, shake) moves the whole court on screen.
struct Camera {
  Vec2 position;
  float orthographicSize = 14.0f;  // half the view's height in world units
  float rotation = 0.0f;           // degrees

  // Half the view's width in world units for a screen.
  float HalfWidth(const Screen& screen) const { return orthographicSize * screen.Aspect(); }
  // A screen pixel (origin bottom-left) as a court point.
  Vec2 ScreenToWorld(const Screen& screen, Vec2 pixel) const;
  // A court point as a screen pixel.
  Vec2 WorldToScreen(const Screen& screen, Vec2 world) const;
};
