/*
 * Makes the week key from a moment: milliseconds become ticks, and the UTC year and the day of the
 * year give the text.
 */
#include "server/documents/LeaderboardWeek.h"

#include <cmath>

#include "common/Ticks.h"

std::string LeaderboardWeek::KeyOf(int64_t unixMillis) {
  return KeyOfTicks(Ticks::kUnixEpoch + unixMillis * (Ticks::kPerSecond / 1000));
}

std::string LeaderboardWeek::KeyOfTicks(int64_t ticks) {
  const CivilTime t = Ticks::ToCivil(ticks);
  const int64_t yearStart = Ticks::FromCivil(CivilTime{t.year, 1, 1, 0, 0, 0, 0});
  const int dayOfYear = static_cast<int>((ticks - yearStart) / Ticks::kPerDay) + 1;
  // Day 3 rounds to 0, day 4 to 1 (0.57) and day 365 to 52.
  int week = static_cast<int>(std::nearbyint(static_cast<float>(dayOfYear) / 7.0f));
  if (week < 0) week = 0;
  return std::to_string(t.year) + (week <= 9 ? "0" : "") + std::to_string(week);
}
