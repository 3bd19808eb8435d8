#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/DataValue.h"

// One key of a curve: a time, a value and the slopes on either side of it.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
};

// A keyframed curve as a game editor authors it: cubic Hermite segments between keys, held flat
// before the first key and after the last. Used for ball heights, speed profiles and the bot's
// tuning curves.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A curve that is the same value everywhere.
  static AnimationCurve Constant(float value);
  // Reads {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}; nullopt with a reason
  // when the data is not such a curve.
  static std::optional<AnimationCurve> FromData(const DataValue& data, std::string* error);

  // The curve's value at a time; no allocation, safe for every frame.
  float Evaluate(float time) const;
  // The keys in time order.
  const std::vector<Keyframe>& keys() const { return keys_; }
  // True when the curve has no keys (it evaluates to 0).
  bool empty() const { return keys_.empty(); }

 private:
  std::vector<Keyframe> keys_;
};
