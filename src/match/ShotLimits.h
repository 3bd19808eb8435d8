#pragma once

#include <string_view>

#include "common/Vec2.h"

// The bounds of what the court's shot rules can produce, to judge a shot struck on the other
// device: where a shot lands, how fast it can fly and how far its bend point can lie. Each bound
// is taken from the rules themselves (Movement::FixEntryToTable, CalculateCurvePoint and
// CalculateHitSpeed), so keep them together when the rules change. Points are in the hitter's
// court coordinates.
class ShotLimits {
 public:
  // The landing zone: x in [-2, 2], y in [2.3, 3.0] on the far half of the table (a shot's
  // landing point) and mirrored on the hitter's own half (a serve's first bounce).
  static constexpr float kZoneHalfWidth = 2.0f;
  static constexpr float kZoneNear = 2.3f;
  static constexpr float kZoneFar = 3.0f;
  // The base speed of a normal shot.
  static constexpr float kNormalBaseSpeed = 1.5f;

  // A shot as it arrives: where it was struck (the drawn ball) and lands, whether it is a serve
  // and a special of which move, and whether the hitter is a titan.
  struct Shot {
    Vec2 ballPos;
    Vec2 mainContact;
    bool serve = false;
    bool special = false;
    int move = 0;
    bool titan = false;
  };

  // The base speed of a special move's shot (a normal shot's for an index without a move).
  static float MoveBaseSpeed(int move);
  // How much more a special of a move bends (the rocket 1.35 times, the shuriken 1.75 times).
  static float MoveBendFactor(int move);
  // Whether a point lies in the landing zone of a side: "Opponent" for the far half, "You" for
  // the hitter's own; margin widens the zone on every side.
  static bool InLandingZone(Vec2 p, std::string_view side, float margin);
  // The fastest speed (its magnitude) the rules give this shot when the hitter's strength
  // multiplier is at most powerBonus.
  static float FastestSpeed(const Shot& shot, float powerBonus);
  // How far from the ball the shot's bend point can lie when the hitter's curve multiplier is at
  // most curveBonus, the ball as it arrives lying up to slack from where the bend was computed.
  static float FarthestBend(const Shot& shot, float curveBonus, float slack);
};
