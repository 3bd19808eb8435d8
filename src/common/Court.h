#pragma once

#include "common/Vec2.h"

// Court geometry shared by every part of the match: x to the right, y away from the local player.
// Each device draws its own player at the bottom and mirrors the other device's points in y.
namespace court {
// Half the table's width and length.
inline constexpr float kTableHalfWidth = 2.7f;
inline constexpr float kTableHalfLength = 3.7f;
// The marker for "no bend" in a curve-point field or a hit message.
inline constexpr Vec2 kNoCurve{-100.0f, -100.0f};

// True when the point is the no-bend marker.
inline bool IsNoCurve(Vec2 p) {
  return p.x == kNoCurve.x && p.y == kNoCurve.y;
}
// A point as the other device sees it (y mirrored); the no-bend marker stays itself.
inline Vec2 MirrorY(Vec2 p) {
  return IsNoCurve(p) ? p : Vec2{p.x, -p.y};
}
// True when the point lies over the table.
inline bool IsOverTable(Vec2 p) {
  return p.x > -kTableHalfWidth && p.x < kTableHalfWidth && p.y > -kTableHalfLength &&
         p.y < kTableHalfLength;
}
}  // namespace court
