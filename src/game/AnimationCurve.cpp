/*
 * Builds keyframe curves from code or from parsed data and samples them by time. A curve given
 * keys sorts them once in the constructor, and Evaluate depends on that order for its end checks
 * and its binary search. Sampling changes nothing in the curve.
 */
#include "game/AnimationCurve.h"

#include <algorithm>
#include <cmath>

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The sort is stable so that keys sharing a time keep their given order, which makes a jump:
  // with keys at 0, 1, 1 and 2, time 1 reads the later of the pair.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float value) {
  return AnimationCurve({Keyframe{0.0f, value, 0.0f, 0.0f}, Keyframe{1.0f, value, 0.0f, 0.0f}});
}

std::optional<AnimationCurve> AnimationCurve::FromData(const DataValue& data, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<AnimationCurve> {
    if (error) *error = why;
    return std::nullopt;
  };
  const DataMap* map = data.AsMap();
  if (!map) return fail("a curve must be an object");
  const DataList* list = data::FindList(*map, "keys");
  if (!list || list->empty()) return fail("a curve needs a non-empty list \"keys\"");
  std::vector<Keyframe> keys;
  keys.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    const DataMap* key = (*list)[i].AsMap();
    if (!key) return fail("key " + std::to_string(i) + " is not an object");
    auto number = [&](std::string_view name, bool required, float& out) -> bool {
      const DataValue* v = data::Find(*key, name);
      // A missing tangent passes and keeps the default slope of 0; one that is present but not a
      // finite number fails the whole curve.
      if (!v) return !required;
      std::optional<double> d = v->ParseDouble();
      if (!d || !std::isfinite(*d)) return false;
      out = static_cast<float>(*d);
      return true;
    };
    Keyframe k;
    if (!number("time", true, k.time) || !number("value", true, k.value) ||
        !number("inTangent", false, k.inTangent) || !number("outTangent", false, k.outTangent))
      return fail("key " + std::to_string(i) + " needs finite numbers time and value");
    keys.push_back(k);
  }
  return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN would fall through both end checks and send the search to end(), so it reads as the first
  // key.
  if (std::isnan(time)) time = keys_.front().time;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The time now lies strictly between the first and last keys, so both next and next - 1 are
  // valid.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  // An infinite slope is a step: hold the earlier value.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  // Hermite weights. Slopes are per unit of time, hence the factor dt. For keys (0, 0) and (2, 10)
  // with flat slopes, time 0.5 gives s = 0.25, h01 = 0.15625 and a value of 1.5625.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}
