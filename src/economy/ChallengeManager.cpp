/*
 * Counts the player's actions during one match and hands them to the lasting statistics when it
 * ends. ChallengesOnGameStart has to run before each match, because reporting leaves the counters
 * as they are and a second report would add them again. In between, AddToThisGamesData finds the
 * right counter through CounterOf.
 */
#include "economy/ChallengeManager.h"

#include <array>
#include <utility>

#include "common/Words.h"
#include "platform/ports/Analytics.h"
#include "services/DataManager.h"

ChallengeManager* ChallengeManager::instance = nullptr;

ChallengeManager::ChallengeManager(const ManagerPorts& ports) : ports_(ports) {
  instance = this;
}

// Clears the shared pointer only if it still points here, so destroying an older manager does not
// unhook a newer one.
ChallengeManager::~ChallengeManager() {
  if (instance == this) instance = nullptr;
}

// Ties a statistics key to its counter; nullptr makes the caller ignore the key.
int32_t* ChallengeManager::CounterOf(std::string_view key) {
  if (key == DataManager::statsTotalShotsKey) return &shotsThisGame;
  if (key == DataManager::statsTotalSpecialMovesKey) return &specialMovesThisGame;
  if (key == DataManager::statsTotalServesKey) return &servesThisGame;
  if (key == DataManager::statsTotalCountersKey) return &countersThisGame;
  if (key == DataManager::statsTotalSuperCountersKey) return &superCountersThisGame;
  if (key == DataManager::statsTotalCurveShotsKey) return &curveShotsThisGame;
  return nullptr;
}

void ChallengeManager::ChallengesOnGameStart() {
  shotsThisGame = 0;
  specialMovesThisGame = 0;
  servesThisGame = 0;
  countersThisGame = 0;
  superCountersThisGame = 0;
  curveShotsThisGame = 0;
}

void ChallengeManager::AddToThisGamesData(std::string_view progressionType, int amount) {
  if (int32_t* counter = CounterOf(progressionType)) *counter += amount;
}

void ChallengeManager::ReportProgressOnGameEnd(std::string_view winner, bool /*gameCompleted*/,
                                               int32_t coinsWon, std::string_view gameMode) {
  DataManager* data = DataManager::instance;
  // Only the win and the coins depend on the winner and the mode. The play counters below are
  // added after any match, won or lost.
  if (data && winner == words::kYou && gameMode == words::kModeNormal) {
    data->SetStats(DataManager::statsWinsKey, 1, true);
    data->SetStats(DataManager::statsTotalWinningsKey, coinsWon, true);
  }
  // Repeats the pairs of CounterOf, so a new counter has to be added in both places to be counted
  // and saved.
  const std::array<std::pair<std::string_view, int32_t>, 6> counters{{
      {DataManager::statsTotalShotsKey, shotsThisGame},
      {DataManager::statsTotalSpecialMovesKey, specialMovesThisGame},
      {DataManager::statsTotalServesKey, servesThisGame},
      {DataManager::statsTotalCountersKey, countersThisGame},
      {DataManager::statsTotalSuperCountersKey, superCountersThisGame},
      {DataManager::statsTotalCurveShotsKey, curveShotsThisGame},
  }};
  if (data)
    for (const auto& [key, amount] : counters)
      if (amount > 0) data->SetStats(key, amount, true);
  // Sent even when the totals are 0 or no data manager exists.
  if (Analytics* analytics = ports_.analytics) {
    analytics->AnalyticsEvent("TotalShots", "", shotsThisGame);
    analytics->AnalyticsEvent("TotalSpecialMoves", "", specialMovesThisGame);
  }
}
