#pragma once

#include "common/Vec2.h"

// One finger as the interface sees it, in canvas units (origin at the canvas's centre, y up).
struct UiPointer {
  int fingerId = 0;
  Vec2 position;           // where the finger is now
  Vec2 pressPosition;      // where it went down
  Vec2 delta;              // movement since the last frame
  double pressTime = 0.0;  // game seconds when it went down
};
