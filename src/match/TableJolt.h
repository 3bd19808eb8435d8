#pragma once

#include "common/Vec2.h"

// The table's answer to a bounce: it jolts away from the ball and springs back.
struct TableJolt {
  Vec2 tableWantedPosition;
  float tableMoveSpeed = 20.0f;
  bool tableReturning = false;
};
