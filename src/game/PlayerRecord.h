#pragma once

#include <cstdint>
#include <string_view>

// The local player's statistics as the court and the bot read them.
class PlayerRecord {
 public:
  // The statistics' keys.
  static constexpr std::string_view kWinnings = "Winnings";
  static constexpr std::string_view kGamesWon = "GamesWon";
  static constexpr std::string_view kGamesPlayed = "GamesPlayed";
  static constexpr std::string_view kCurrentWinStreak = "CurrentWinStreak";

  virtual ~PlayerRecord() = default;
  // A statistic of the local player; 0 when it was never written.
  virtual int64_t Stat(std::string_view key) const = 0;
};
