/*
 * Spreads a 64-bit seed over four state words and derives every real, integer and vector draw from
 * NextU64. Each draw advances that state, so adding, dropping or reordering calls changes all
 * later results.
 */
#include "common/Random.h"

#include <cmath>

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

Random::Random(uint64_t seed) {
  Seed(seed);
}

void Random::Seed(uint64_t seed) {
  for (uint64_t& s : s_) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

float Random::Value() {
  // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
  uint32_t bits = static_cast<uint32_t>(NextU64() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b) {
  return a + (b - a) * Value();
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened before subtracting, since the span may exceed an int: the full int range gives
  // 4294967295.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(NextU64() % span));
}

Vec2 Random::InsideUnitCircle() {
  float angle = Range(0.0f, 6.2831853f);
  // The root spreads points evenly by area: a draw of 0.25 gives radius 0.5, and that circle holds
  // a quarter of the area.
  float radius = std::sqrt(Value());
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}
