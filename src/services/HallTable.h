#pragma once

#include <cstdint>

// What the statistics and the remote fees read of the hall table: how many halls there are and
// which of them a trophy record opens.
class HallTable {
 public:
  virtual ~HallTable() = default;
  // Number of halls in the table.
  virtual int HallCount() const = 0;
  // Whether a trophy record (the player's or an opponent's) opens the hall.
  virtual bool EntryTrophiesHasAccessToHall(int hallIndex, int32_t trophies) const = 0;
};
