#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/Behaviour.h"

// The per-match challenge counters (shots, specials, serves, counters, super counters and curve
// shots), counted during a match and added to the player's statistics at its end.
class Analytics;

class ChallengeManager : public Behaviour {
 public:
  // Where the manager reports what the player does; set by the composition root (none: not sent).
  Analytics* analytics = nullptr;

  ChallengeManager();
  ~ChallengeManager() override;

  // The one challenge manager of the running game, or nullptr.
  static ChallengeManager* instance;

  // A match starts: every counter back to 0.
  void ChallengesOnGameStart();
  // Counts a play of the match under its statistics key ("Shots", "Specials", "Serves",
  // "Counters", "SuperCounters", "Curve"); other keys are ignored.
  void AddToThisGamesData(std::string_view progressionType, int32_t amount);
  // The match ended: a won normal match adds a win and the coins won, then every counter above
  // 0 goes into its statistic and the shot and special totals are sent to analytics.
  void ReportProgressOnGameEnd(std::string_view winner, bool gameCompleted, int32_t coinsWon,
                               std::string_view gameMode);

  int32_t shotsThisGame = 0;
  int32_t specialMovesThisGame = 0;
  int32_t servesThisGame = 0;
  int32_t countersThisGame = 0;
  int32_t superCountersThisGame = 0;
  int32_t curveShotsThisGame = 0;

 private:
  int32_t* CounterOf(std::string_view key);
};
