#pragma once

#include <cstdint>

#include "platform/engine/Behaviour.h"

// The game's clocks: timed rewards, bag opening times and the leaderboard week. For now it hears
// that the player data is loaded and keeps the difference between the server's clock and ours.
class TimersManager : public Behaviour {
 public:
  TimersManager();
  ~TimersManager() override;

  // The one timers manager of the running game, or nullptr.
  static TimersManager* instance;

  // The player data was loaded: the timers reload what they cache of it.
  void SubLoaded();
  // Keeps how many whole seconds the server's UTC clock (in ticks) is ahead of ours.
  void CalculateLeaderboardTimeDifference(int64_t serverMomentUtc);

  // Number of times SubLoaded ran.
  int subLoadedCount = 0;
  // Whole seconds the server's clock is ahead of the device's UTC clock.
  int64_t leaderboardSecondDifference = 0;
};
