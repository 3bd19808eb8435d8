#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/RoomTypes.h"

class Random;

// The fixed rules of finding an opponent: the matchmaking level text, the bot fallback's
// countdown, the region a private code names, what a lost connection tells the player, and how
// the shown player count drifts between two reports.
class MatchmakingRules {
 public:
  // The matchmaking level: "mmt" for a tournament, "mm" for a private match, else "mmn"
  // followed by the hall's ball speed, its matchmaking group and the rank capped at 3.
  static std::string Level(bool tournament, bool privateMatch, int ballSpeed, int group, int rank);

  // Seconds before the bot replaces a missing opponent: 8 to 10 (or the remote base plus 0 to 4),
  // plus 2 to 4 for every hall index.
  static float BotTimer(Random& random, std::optional<int> baseSeconds, int hallIndex);

  // The region a private code names by its last letter, in capitals; empty for a code shorter
  // than four characters or one whose last letter is no region letter.
  static std::string RegionOfCode(std::string_view code);

  // What the disconnect screen says about a lost connection.
  struct DisconnectTexts {
    bool shown = false;  // the screen is shown at all
    std::string reason;
    std::string reason2;
  };
  static DisconnectTexts TextsForCause(DisconnectCause cause, bool inRoom);

  // The range and step of one drift of the shown player count, by the count.
  struct Drift {
    int range = 2;
    float step = 0.2f;
  };
  static Drift DriftFor(int64_t playerCount);
  // The count after one drift step: a random change of -range to range - 1, an odd result
  // rounded away from zero to the next even number, never below 0.
  static int64_t DriftStep(Random& random, int64_t playerCount);
  // Seconds until the next drift step: 6 - step to 9 - step.
  static float DriftWait(Random& random, int64_t playerCount);
};
