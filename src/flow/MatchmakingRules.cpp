/*
 * Computes matchmaking values from the arguments alone, keeping no state between calls. The drift
 * functions share one table: DriftFor picks a row by player count, DriftStep uses its range and
 * DriftWait its step, so larger counts move further and sooner.
 */
#include "flow/MatchmakingRules.h"

#include <algorithm>
#include <cctype>

#include "common/Random.h"
#include "game/UtilitiesManager.h"

std::string MatchmakingRules::Level(bool tournament, bool privateMatch, int ballSpeed, int group,
                                    int rank) {
  if (tournament) return "mmt";
  if (privateMatch) return "mm";
  // Ball speed 2, group 1 and rank 5 give "mmn213".
  return "mmn" + std::to_string(ballSpeed) + std::to_string(group) +
         std::to_string(std::min(rank, 3));
}

float MatchmakingRules::BotTimer(Random& random, std::optional<int> baseSeconds, int hallIndex) {
  float seconds = random.Range(8.0f, 10.0f);
  if (baseSeconds) seconds = static_cast<float>(*baseSeconds) + random.Range(0.0f, 4.0f);
  // One draw is multiplied by the index, so hall 3 adds 6 to 12 seconds and hall 0 adds nothing.
  seconds += random.Range(2.0f, 4.0f) * static_cast<float>(hallIndex);
  return seconds;
}

std::string MatchmakingRules::RegionOfCode(std::string_view code) {
  if (code.size() < 4) return {};
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  char last = static_cast<char>(std::toupper(static_cast<unsigned char>(code.back())));
  return UtilitiesManager::GetRegionWithChar(std::string_view(&last, 1));
}

MatchmakingRules::DisconnectTexts MatchmakingRules::TextsForCause(DisconnectCause cause,
                                                                  bool inRoom) {
  switch (cause) {
    case DisconnectCause::ExceptionOnConnect:
    case DisconnectCause::Exception:
    case DisconnectCause::ServerTimeout:
    case DisconnectCause::ServerFull:
      break;
    default:
      return {};
  }
  // Tested before the room check, so a full server reads the same in or out of a room. A timeout
  // outside a room reads "Unable to connect".
  if (cause == DisconnectCause::ServerFull) return {true, "Servers are full", "try again later"};
  if (!inRoom) return {true, "Unable to connect", "check your connection"};
  if (cause == DisconnectCause::ServerTimeout) return {true, "Timed out", "you got timed out"};
  return {true, "Disconnected", "check your connection"};
}

MatchmakingRules::Drift MatchmakingRules::DriftFor(int64_t playerCount) {
  if (playerCount <= 100) return {2, 0.2f};
  if (playerCount <= 1000) return {3, 0.3f};
  if (playerCount <= 2500) return {4, 0.4f};
  if (playerCount <= 5000) return {5, 0.5f};
  if (playerCount <= 7500) return {6, 0.6f};
  if (playerCount <= 10000) return {7, 0.7f};
  if (playerCount <= 25000) return {8, 0.8f};
  return {10, 1.0f};
}

int64_t MatchmakingRules::DriftStep(Random& random, int64_t playerCount) {
  int range = DriftFor(playerCount).range;
  int64_t next = playerCount + random.Range(-range, range);
  // From 100 the range is 2, so the draw gives 98 to 101 and the result is 98, 100 or 102. From 0,
  // a draw of -1 becomes -2 and is then raised to 0.
  if (next % 2 != 0) next += next > 0 ? 1 : -1;
  return std::max<int64_t>(next, 0);
}

float MatchmakingRules::DriftWait(Random& random, int64_t playerCount) {
  float step = DriftFor(playerCount).step;
  // Up to 100 players the wait is 5.8 to 8.8 seconds; above 25000 it is 5 to 8.
  return random.Range(6.0f - step, 9.0f - step);
}
