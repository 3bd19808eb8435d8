#pragma once

#include <cstdint>
#include <string>

// The week key that names a weekly leaderboard: the UTC year, then the day of the year divided
// by 7 and rounded (two digits at least). Every device and the server compute it the same way.
class LeaderboardWeek {
 public:
  // The week key of a moment given in Unix milliseconds.
  static std::string KeyOf(int64_t unixMillis);
  // The week key of a moment given in ticks (UTC).
  static std::string KeyOfTicks(int64_t ticks);
};
