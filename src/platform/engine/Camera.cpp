/*
 * Converts between screen pixels and court points, each method undoing the other for the same
 * screen and camera. Height alone sets the scale: a half-height of 14 on 1400 pixels gives 0.02
 * units per pixel.
 */
#include "platform/engine/Camera.h"

#include <cmath>

Vec2 Camera::ScreenToWorld(const Screen& screen, Vec2 pixel) const {
  float unitsPerPixel = 2.0f * orthographicSize / static_cast<float>(screen.height);
  Vec2 local{(pixel.x - screen.width * 0.5f) * unitsPerPixel,
             (pixel.y - screen.height * 0.5f) * unitsPerPixel};
  float r = rotation * 0.0174532925f;
  float cs = std::cos(r), sn = std::sin(r);
  return position + Vec2{local.x * cs - local.y * sn, local.x * sn + local.y * cs};
}

Vec2 Camera::WorldToScreen(const Screen& screen, Vec2 world) const {
  Vec2 d = world - position;
  // Runs the steps in reverse: the position comes off first, then the negative angle undoes the
  // turn.
  float r = -rotation * 0.0174532925f;
  float cs = std::cos(r), sn = std::sin(r);
  Vec2 local{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
  float pixelsPerUnit = static_cast<float>(screen.height) / (2.0f * orthographicSize);
  return {local.x * pixelsPerUnit + screen.width * 0.5f,
          local.y * pixelsPerUnit + screen.height * 0.5f};
}
