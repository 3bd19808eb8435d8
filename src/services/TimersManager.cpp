#include "services/TimersManager.h"

#include "common/Ticks.h"

TimersManager* TimersManager::instance = nullptr;

TimersManager::TimersManager() {
  instance = this;
}

TimersManager::~TimersManager() {
  if (instance == this) instance = nullptr;
}

void TimersManager::SubLoaded() {
  ++subLoadedCount;
}

void TimersManager::CalculateLeaderboardTimeDifference(int64_t serverMomentUtc) {
  leaderboardSecondDifference = (serverMomentUtc - Ticks::NowUtc()) / Ticks::kPerSecond;
}
