#pragma once

#include <cmath>

#include "common/Vec2.h"

// A 2D affine transform: rotation, scale and translation, as a 2x3 matrix.
struct Transform2D {
  float a = 1, b = 0;  // first column
  float c = 0, d = 1;  // second column
  float tx = 0, ty = 0;

  // The transform of a position, a rotation in degrees and a scale, applied scale first.
  static Transform2D FromTRS(Vec2 position, float rotationDegrees, Vec2 scale) {
    float radians = rotationDegrees * 0.0174532925f;
    float cs = std::cos(radians), sn = std::sin(radians);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
  }
  // This transform after another: (this * other)(p) = this(other(p)).
  Transform2D operator*(const Transform2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // A point carried through the transform.
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // A direction carried through the transform (no translation).
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The inverse transform; identity when this one cannot be inverted.
  Transform2D Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
  // The translation part.
  Vec2 Position() const { return {tx, ty}; }
  // The rotation part in degrees.
  float RotationDegrees() const { return std::atan2(b, a) * 57.2957795f; }
  // The scale part (negative y when mirrored).
  Vec2 Scale() const {
    float sx = std::sqrt(a * a + b * b);
    float det = a * d - b * c;
    return {sx, sx > 0 ? det / sx : 0.0f};
  }
};
