// What the data manager derives from the remote settings: the halls' entry fees and the invented
// record of a bot opponent.
#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "services/DataManager.h"
#include "services/HallTable.h"

namespace {
// x to the nearest integer, halves to the even neighbour.
int32_t Nearest(double x) {
  // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
  return static_cast<int32_t>(std::nearbyint(x));
}

// Games a bot with this trophy record has played: drawn from its band.
int GamesBand(Random& random, int32_t trophies) {
  if (trophies <= 10) return random.Range(1, 4);
  if (trophies <= 25) return random.Range(5, 15);
  if (trophies <= 50) return random.Range(15, 25);
  if (trophies <= 100) return random.Range(30, 50);
  if (trophies <= 200) return random.Range(75, 150);
  if (trophies <= 400) return random.Range(250, 400);
  return random.Range(500, 1000);
}
}  // namespace

int DataManager::GetEntryFee(int hall) const {
  // The remote fee list may be shorter than the hall table, so an index beyond it means no fee
  // rather than a read past the end.
  if (hall < 0 || hall >= static_cast<int>(entryFees.size())) return 0;
  return entryFees[static_cast<size_t>(hall)];
}

void DataManager::SetEntryFees(const DataList& fees) {
  // The old fees go first, so an empty list leaves no hall with a fee and GetOnlineHallCount falls
  // to 0.
  entryFees.clear();
  for (const DataValue& fee : fees) entryFees.push_back(fee.ReadInt32());
  entryFeesChanged.Emit();
}

int DataManager::GetOnlineHallCount() const {
  if (!halls_) return 0;
  int online = 0;
  for (int i = 0, n = halls_->HallCount(); i < n; ++i) online += GetEntryFee(i) > 0;
  return online;
}

// Builds the record from the top down so that its numbers agree: the trophies give the games, the
// games give the wins and shots, the wins are spread over the halls, and the hall wins times the
// fees give the winnings.
DataMap DataManager::GetFakeStatsForBot(int32_t trophiesMax) {
  Random& rng = random();
  DataMap stats;
  stats[std::string(statsTrophyRecordKey)] = trophiesMax;
  int32_t games = GamesBand(rng, trophiesMax);
  // A bot should not have fewer games than trophies. A record of 30 draws from the 15 to 25 band,
  // which is too few, so the games become 30 plus a small random extra.
  if (games < trophiesMax) games = trophiesMax + rng.Range(0, 7);
  stats[std::string(statsTotalGamesKey)] = games;
  stats["PrivateMatches"] = Nearest(rng.Range(0.1f, 0.3f) * games);
  const int32_t wins = Nearest(rng.Range(0.45f, 0.55f) * games);
  stats[std::string(statsWinsKey)] = wins;
  int64_t winnings = 0;
  if (halls_) {
    int32_t left = wins;
    for (int hall = 0, count = halls_->HallCount(); hall < count && left > 0; ++hall) {
      if (!halls_->EntryTrophiesHasAccessToHall(hall, trophiesMax)) continue;
      // Each open hall takes 30 to 50 percent of the wins still left. With 50 wins and a share of
      // 0.4 the first hall gets 20 and the next 12 of the remaining 30. Wins left after the last
      // hall belong to none, so the hall counters may add up to less than the total.
      int32_t n = Nearest(rng.Range(0.3f, 0.5f) * left);
      n = std::max(0, std::min(n, left));
      left -= n;
      stats[HallWinsKey(hall)] = n;
      // The fee is widened before multiplying, so the product is formed in 64 bits.
      winnings += static_cast<int64_t>(GetEntryFee(hall)) * n;
    }
  }
  stats[std::string(statsTotalWinningsKey)] = static_cast<int32_t>(winnings);
  const int per = rng.Range(30, 42);
  stats[std::string(statsTotalShotsKey)] = per * games;
  const double s = static_cast<double>(per) * games;
  stats[std::string(statsTotalCurveShotsKey)] = Nearest(s / rng.Range(6.0f, 12.0f));
  stats[std::string(statsTotalSpecialMovesKey)] = Nearest(s / rng.Range(8.0f, 13.0f));
  stats[std::string(statsTotalCountersKey)] = Nearest(s / rng.Range(6.0f, 10.0f));
  // A bot with fewer than 5 wins shows no super counters, and below it no flawless games either.
  stats[std::string(statsTotalSuperCountersKey)] =
      wins < 5 ? 0 : Nearest(s / rng.Range(15.0f, 25.0f));
  stats[std::string(robotsHiscoreKey)] = rng.Range(0, 55);
  const double w = wins;
  stats[std::string(statsTotalJackpotsKey)] = Nearest(w / rng.Range(20.0f, 40.0f));
  stats[std::string(statsFlawlessGamesKey)] = wins < 5 ? 0 : Nearest(w / rng.Range(20.0f, 40.0f));
  // The streak is held to the number of wins, which it can never exceed.
  stats[std::string(statsBestWinStreakKey)] = std::min(wins, Nearest(w / rng.Range(8.0f, 12.0f)));
  return stats;
}
