#pragma once

#include "platform/engine/Color.h"

// The local player's special bar: the segments filled by hits, how many the equipped move needs,
// the fill as drawn (it eases toward the segments), and the move's colour.
struct SpecialBar {
  int specialBars = 0;
  int specialMaxBars = 5;
  float specialBarsVisual = 0.0f;
  Color specialBarColor = Color::FromBytes(255, 196, 64);
};
