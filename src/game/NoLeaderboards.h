#pragma once

#include <cstdint>
#include <string_view>

#include "game/Leaderboards.h"

// The board of a game that has none yet: keeps nothing and shows nothing.
class NoLeaderboards : public Leaderboards {
 public:
  bool CheckForLastWeeksResults() override { return false; }
  void ResetLeaderboardCooldown() override {}
  bool HasPlayedAgainstUserThisWeek(std::string_view) const override { return false; }
  void AddWinnings(int64_t) override {}
  void AddUserToWinningsHistory(std::string_view) override {}
};
