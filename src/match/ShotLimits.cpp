#include "match/ShotLimits.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "common/Words.h"

namespace {
// The base speed of each special move's shot.
constexpr float kMoveBaseSpeeds[] = {2.9f,  2.15f, 2.63f, 2.52f, 3.05f, 4.49f, 2.52f, 3.6f, 2.1f,
                                     3.12f, 2.79f, 2.67f, 2.36f, 2.88f, 3.2f,  2.65f, 2.75f};
// Points travel rounded to 2 decimals: a height read back from one may be this much short.
constexpr float kWireRounding = 0.005f;

// How far the drawn ball is beyond the table's end (Movement::GetYbonus); the ball the hit
// carries is that drawn ball, rounded on the way.
float YBonus(Vec2 ballPos) {
  return std::max(std::fabs(ballPos.y) + kWireRounding - 3.0f, 0.0f);
}
}  // namespace

float ShotLimits::MoveBaseSpeed(int move) {
  if (move < 0 || move >= static_cast<int>(std::size(kMoveBaseSpeeds))) return kNormalBaseSpeed;
  return kMoveBaseSpeeds[move];
}

float ShotLimits::MoveBendFactor(int move) {
  if (move == 14) return 1.35f;
  if (move == 12) return 1.75f;
  return 1.0f;
}

bool ShotLimits::InLandingZone(Vec2 p, std::string_view side, float margin) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  const float y = side == words::kYou ? -p.y : p.y;
  return std::fabs(p.x) <= kZoneHalfWidth + margin && y >= kZoneNear - margin &&
         y <= kZoneFar + margin;
}

float ShotLimits::FastestSpeed(const Shot& shot, float powerBonus) {
  // Movement::CalculateHitSpeed: speed = 0.9 × power × bend cost × base × closeness × lift, with
  // these highest values:
  // - closeness 1.3 + 0.3 d: d = 0.98 for a ball met close to the body (power level 4); every
  //   serve has d = 0.75;
  // - the bend's cost is a factor of at most 1, a cursed incoming ball only slows the return,
  //   and the bot's easing is never sent: none of them can make a shot faster;
  // - a special's base is its move's, at 95 % at level 0 and 100 % at the move's full level;
  //   a serve takes 90 % of the base, and a normal serve 90 % once more;
  // - a titan strikes its normal shots 1.5 times as fast;
  // - the lift grows with the drawn ball's distance behind the table's end: 0.9 + 0.03 Y for a
  //   special, 1 + 0.017 Y for a normal shot.
  const float closeness = 1.3f + 0.3f * (shot.serve ? 0.75f : 0.98f);
  const float yBonus = YBonus(shot.ballPos);
  float g = powerBonus * closeness;
  if (shot.special) {
    g *= MoveBaseSpeed(shot.move) * (shot.serve ? 0.9f : 1.0f);
    return 0.9f * g * (0.9f + 0.03f * yBonus);
  }
  g *= kNormalBaseSpeed * (shot.serve ? 0.9f * 0.9f : 1.0f) * (shot.titan ? 1.5f : 1.0f);
  return 0.9f * g * (1.0f + 0.017f * yBonus);
}

float ShotLimits::FarthestBend(const Shot& shot, float curveBonus, float slack) {
  // Movement::CalculateCurvePoint for a person, with B the ball, E the landing point (the
  // release fixed onto the landing zone: the shot's landing point itself), S the gesture's start
  // and X its bend point:
  // - S lies on the hitter's half (y < 0) and E at y = E.y > 0, so |S - E| >= E.y;
  // - X lies in x [-5.5, 5.5], y [-12, -2.5] (the touch field, never above -2.5);
  // - the gesture is stretched to start at the ball: X' = E + (X - E) |B - E| / |S - E|, so
  //   c = X' - E is at most C = |X - E| |B - E| / E.y long;
  // - the bend point is a sample of the curve from B through X' to E, the one farthest across
  //   the line from B to E (at t = 0.5, since a quadratic's offset goes as t (1 - t)), or the one
  //   at t = 0.4 when that offset is under 1: from B it lies 0.5 c_across across that line and
  //   0.5 c_along + 0.75 |B - E| along it (at t = 0.4 less of both); a nearly straight shot has
  //   it on the line, |B - E| / 1.7 from the ball;
  // - its offset across is then scaled by m = the curve stat x (0.3 + 0.15 x the distance behind
  //   the table's end) x the special's own factor (the rocket's and the shuriken's).
  // The farthest over every direction of c, with L = |B - E|: |K - B|^2 = m^2 (0.5 C sin)^2 +
  // (0.5 C cos + 0.75 L)^2, a quadratic in the cosine u on [-1, 1].
  // The ball the hit carries may lie up to slack from the ball the bend was computed from.
  const Vec2 e = shot.mainContact;
  const float l = Vec2::Distance(shot.ballPos, e) + slack;
  const float bendToLanding = std::hypot(std::fabs(e.x) + 5.5f, e.y + 12.0f);
  const float c = bendToLanding * l / std::max(e.y, kZoneNear);
  const float m = curveBonus * (0.3f + 0.15f * YBonus(shot.ballPos)) *
                  (shot.special ? MoveBendFactor(shot.move) : 1.0f);
  auto squared = [&](float u) {
    const float across = 0.5f * c * m;
    const float along = 0.5f * c * u + 0.75f * l;
    return across * across * (1.0f - u * u) + along * along;
  };
  float farthest = squared(1.0f);
  if (m > 1.0f && c > 0.0f) {
    const float u = 1.5f * l / (c * (m * m - 1.0f));  // where the quadratic turns
    if (u < 1.0f) farthest = std::max(farthest, squared(u));
  }
  const float straight = std::hypot(0.5f, l / 1.7f);
  return std::max(std::sqrt(farthest), straight) + slack;
}
