#pragma once

#include "common/Vec2.h"

// Where a figure runs to: the local figure's target from the touch, the other figure's from its
// device or the bot's plan; and the bounds within which a shot's points snap onto the table.
struct FigureMotion {
  Vec2 yourTargetPos{0.0f, -7.5f};
  Vec2 opponentTargetPos{0.0f, 7.5f};
  float snappingBoundX = 100.0f;
  float snappingBoundY = 100.0f;
};
