#pragma once

#include <cstdint>
#include <string_view>

#include "server/documents/AccessRules.h"

// What a leaderboard write is judged against, fixed by the server when the request arrives.
struct BoardTerms {
  int64_t nowMillis = 0;    // the server's clock, Unix milliseconds
  int64_t graceMillis = 0;  // how long after a week ends its board still takes submissions
  int64_t weekCap = 0;      // the highest score a week's entry may hold
};

// The guard of the shared weekly leaderboard, a document every player writes:
//   - only the board of the current week (by the server's clock) is open, and the week that
//     just ended for the grace period;
//   - a writer changes only its own entry, whose score is a whole number from 0 to the week's
//     cap that never falls, under a player name (1 to 16 characters, no forbidden symbol, no
//     control, invisible or markup character);
//   - a full board (50 entries) takes a newcomer only in place of its lowest entry, and only
//     when the newcomer's score is higher;
//   - "playerCount" rises by one when the writer enters the week for the first time (the
//     caller records that), and never otherwise.
class LeaderboardRules {
 public:
  static constexpr size_t kBoardSize = 50;
  static constexpr int kMaxNameCharacters = 16;
  static constexpr int64_t kMaxAvatar = 10'000;
  static constexpr int64_t kMaxTrophies = 100'000'000;

  // Checks a whole write of week id's board; countsWriter is set when the write raises the
  // count (the caller must then make sure the writer is counted once a week).
  static RuleVerdict Check(const Caller& caller, std::string_view id,
                           const Precondition& precondition, const DataMap* current,
                           const DataMap& result, const BoardTerms& terms, bool* countsWriter);
  // True for a name a player may show on the board.
  static bool ValidPlayerName(std::string_view name);
};
