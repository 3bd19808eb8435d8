#pragma once

#include <algorithm>
#include <cmath>

// Small numeric helpers used all over the game logic.
namespace mathf {
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Value limited to [lo, hi].
inline float Clamp(float v, float lo, float hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}
// Value limited to [0, 1].
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
// Linear interpolation with t clamped to [0, 1].
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
// Linear interpolation without clamping.
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
// Where v lies between a and b, clamped to [0, 1]; 0 when a equals b.
inline float InverseLerp(float a, float b, float v) {
  return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// Moves current toward target by at most maxDelta.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float v) {
  return v >= 0.0f ? 1.0f : -1.0f;
}
// True when two floats are equal within a tiny tolerance.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f);
}
// t wrapped into [0, length).
inline float Repeat(float t, float length) {
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// t bounced back and forth within [0, length].
inline float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// Smooth Hermite interpolation between a and b.
inline float SmoothStep(float a, float b, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return b * t + a * (1.0f - t);
}
// Shortest difference between two angles in degrees.
inline float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}
// Linear interpolation of angles in degrees along the shortest way.
inline float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}
// Critically damped approach of current toward target; velocity is kept between calls.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float result = target + (change + temp) * e;
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = (result - target) / deltaTime;
  }
  return result;
}
// Rounds to the nearest integer, halves to even.
inline int RoundToInt(float v) {
  return static_cast<int>(std::nearbyint(v));
}
inline int FloorToInt(float v) {
  return static_cast<int>(std::floor(v));
}
inline int CeilToInt(float v) {
  return static_cast<int>(std::ceil(v));
}
}  // namespace mathf
