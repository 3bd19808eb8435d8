#pragma once

#include <string_view>

#include "game/ItemLevels.h"

// A collection in a test: every move at one level, stats at their base.
struct FakeItemLevels : ItemLevels {
  int moveLevel = 0;
  int moveMaxPotentialLevel = 0;

  int MoveLevel(int) const override { return moveLevel; }
  int MoveMaxPotentialLevel(int) const override { return moveMaxPotentialLevel; }
  float GetStatModifier(int, int) const override { return 1.0f; }
  int GetTotalStats(int) const override { return 0; }
  int GetItemCountWithType(std::string_view) const override { return 0; }
};
