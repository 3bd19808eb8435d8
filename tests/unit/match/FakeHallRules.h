#pragma once

#include "game/HallRules.h"

// A hall table in a test: every hall of one speed class and ring colour.
struct FakeHallRules : HallRules {
  int ballSpeedClass = 0;
  Color rangeRingColor = Color::White();

  int HallBallSpeedClass(int) const override { return ballSpeedClass; }
  Color HallRangeRingColor(int) const override { return rangeRingColor; }
};
