#pragma once

#include "platform/engine/Color.h"

// What the court reads of the hall table.
class HallRules {
 public:
  virtual ~HallRules() = default;
  // The ball speed class of a hall (0 is the slowest).
  virtual int HallBallSpeedClass(int hallIndex) const = 0;
  // The colour of the local figure's range ring in a hall.
  virtual Color HallRangeRingColor(int hallIndex) const = 0;
};
