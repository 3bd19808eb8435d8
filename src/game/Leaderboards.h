#pragma once

#include <cstdint>
#include <string_view>

// The weekly winnings board.
class Leaderboards {
 public:
  virtual ~Leaderboards() = default;
  // Shows last week's results; true when there was something to show.
  virtual bool CheckForLastWeeksResults() = 0;
  // Lets the next board fetch run at once.
  virtual void ResetLeaderboardCooldown() = 0;
  // Whether this opponent was already beaten this week.
  virtual bool HasPlayedAgainstUserThisWeek(std::string_view userId) const = 0;
  // Adds match winnings to this week's total.
  virtual void AddWinnings(int64_t amount) = 0;
  // Records a beaten opponent for this week.
  virtual void AddUserToWinningsHistory(std::string_view userId) = 0;
};
