#pragma once

#include <cstdint>

#include "common/Vec2.h"

// A seedable source of uniform random numbers (xoshiro256**), the same sequence on every machine.
// Real ranges include both ends; integer ranges exclude the upper end.
class Random {
 public:
  explicit Random(uint64_t seed = 0x7ab1e71de);

  // Restarts the sequence from a seed.
  void Seed(uint64_t seed);
  // The next raw 64-bit draw.
  uint64_t NextU64();
  // A real number in [0, 1], both ends included.
  float Value();
  // A real number in [a, b], both ends included.
  float Range(float a, float b);
  // An integer in [a, b); a when b <= a.
  int Range(int a, int b);
  // True with probability p.
  bool Chance(float p) { return Value() < p; }
  // A point inside the unit circle.
  Vec2 InsideUnitCircle();

 private:
  uint64_t s_[4];
};
