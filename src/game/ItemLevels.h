#pragma once

#include <string_view>

// What the court reads of the player's collection: item counts, stat totals and move levels.
class ItemLevels {
 public:
  virtual ~ItemLevels() = default;
  // The level of a special move item, and the highest level it can reach.
  virtual int MoveLevel(int moveIndex) const = 0;
  virtual int MoveMaxPotentialLevel(int moveIndex) const = 0;
  // The multiplier a stat total gives (1 at the base).
  virtual float GetStatModifier(int stat, int total) const = 0;
  // The local player's total of a stat from the selected items.
  virtual int GetTotalStats(int stat) const = 0;
  // How many items of a kind the catalogue has.
  virtual int GetItemCountWithType(std::string_view itemType) const = 0;
};
