#pragma once

#include <cmath>

// A point or direction on the court or the screen: a pair of 32-bit floats.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  // Length of the vector.
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Squared length, cheaper for comparisons.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // The same direction with length 1, or zero for a (near) zero vector.
  Vec2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
  }
  // True when every component is a finite number.
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }

  // Distance between two points.
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  // Dot product.
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // Linear interpolation, t clamped to [0, 1].
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  // Linear interpolation without clamping.
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  // Moves a toward b by at most maxDelta.
  static Vec2 MoveTowards(Vec2 a, Vec2 b, float maxDelta) {
    Vec2 d = b - a;
    float m = d.Magnitude();
    if (m <= maxDelta || m == 0.0f) return b;
    return a + d / m * maxDelta;
  }
  // Unsigned angle between two directions, in degrees.
  static float Angle(Vec2 a, Vec2 b) {
    float denom = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    float c = Dot(a, b) / denom;
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return std::acos(c) * 57.29578f;
  }
  // Signed angle from a to b in degrees, counter-clockwise positive.
  static float SignedAngle(Vec2 a, Vec2 b) {
    float sign = (a.x * b.y - a.y * b.x) >= 0 ? 1.0f : -1.0f;
    return Angle(a, b) * sign;
  }
  // The vector turned 90 degrees counter-clockwise.
  static constexpr Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
  // The vector shortened to at most maxLength.
  static Vec2 ClampMagnitude(Vec2 v, float maxLength) {
    float m = v.Magnitude();
    return m > maxLength && m > 0 ? v / m * maxLength : v;
  }
};

inline constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}
