#pragma once

#include "platform/engine/Color.h"

// What the economy changes on the court: the local figure's special move and range ring, and
// the glue left from an earlier match.
class CourtDressing {
 public:
  virtual ~CourtDressing() = default;
  // The local figure plays with this special move (the special bar follows).
  virtual void SetYourSelectedMove(int moveIndex) = 0;
  // The local figure's range ring takes this colour.
  virtual void SetYourRangeRingColor(Color color) = 0;
  // Removes the glue spots of an earlier match.
  virtual void ClearGlue() = 0;
};
