#pragma once

#include <cstdint>
#include <string_view>

#include "game/ManagerPorts.h"
#include "game/MatchCounters.h"
#include "platform/engine/Behaviour.h"

// The per-match challenge counters (shots, specials, serves, counters, super counters and curve
// shots), counted during a match (the court adds to them as MatchCounters) and added to the
// player's statistics at its end, with the totals reported to the analytics of the ports.
class ChallengeManager : public Behaviour, public MatchCounters {
 public:
  // The ports must outlive the manager.
  explicit ChallengeManager(const ManagerPorts& ports);
  ~ChallengeManager() override;

  // The one challenge manager of the running game, or nullptr.
  static ChallengeManager* instance;

  // A match starts: every counter back to 0.
  void ChallengesOnGameStart();
  // Counts a play of the match under its statistics key ("Shots", "Specials", "Serves",
  // "Counters", "SuperCounters", "Curve"); other keys are ignored.
  void AddToThisGamesData(std::string_view progressionType, int amount) override;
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

  const ManagerPorts& ports_;
};
