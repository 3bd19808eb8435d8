#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the bot reads from the rest of the game to set its strength: the player's statistics,
// the opponent's shown trophies, the hall and win streak, and two remote settings; and the chat
// line it sends when the player scores. Statistics come from the data manager when one is
// running; the rest answer with their defaults (adjustable by tests and the match runner) until
// the managers that own them take the calls over.
class BotLinks {
 public:
  // Answers used where no manager is running, and what the bot said.
  struct State {
    int64_t gamesWon = 0;     // "GamesWon" without a data manager
    int64_t gamesPlayed = 0;  // "GamesPlayed" without a data manager
    int currentWinstreak = 0;
    double botEaser = 0.05;      // remote setting "botEaser"
    double botSpecEaser = 0.05;  // remote setting "botSpecEaser"
    std::vector<std::string> botMessages;
  };
  // The shared answers and records.
  static State& state();
  // Back to the defaults (tests).
  static void Reset();

  // A statistic of the local player ("Winnings", "GamesWon", "GamesPlayed").
  static int64_t PlayerStat(std::string_view key);
  // The trophies shown for the opponent.
  static int OpponentTrophies();
  // The selected hall.
  static int CurrentHallIndex();
  // The local player's win streak before this match.
  static int CurrentWinstreak();
  // A decimal remote setting; the fallback when it is not set.
  static double RemoteSettingNumber(std::string_view key, double fallback);
  // The bot's chat line of a kind ("PlayerScored").
  static void MessageFromBot(std::string_view type);
};
