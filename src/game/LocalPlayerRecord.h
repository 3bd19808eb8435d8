#pragma once

#include <cstdint>
#include <string_view>

#include "game/PlayerRecord.h"

// A player record kept in memory: the record of a game without player data (offline, the
// headless runner), which the match end adds to.
class LocalPlayerRecord : public PlayerRecord {
 public:
  int64_t winnings = 0;
  int64_t gamesWon = 0;
  int64_t gamesPlayed = 0;
  int64_t currentWinStreak = 0;

  int64_t Stat(std::string_view key) const override {
    if (key == kWinnings) return winnings;
    if (key == kGamesWon) return gamesWon;
    if (key == kGamesPlayed) return gamesPlayed;
    if (key == kCurrentWinStreak) return currentWinStreak;
    return 0;
  }
  // Counts one finished match.
  void AddMatch(bool won) {
    ++gamesPlayed;
    if (won) {
      ++gamesWon;
      ++winnings;
      ++currentWinStreak;
    } else {
      currentWinStreak = 0;
    }
  }
};
