#pragma once

#include <string>
#include <string_view>

#include "common/DataValue.h"

// The events the game sends to its analytics, and nothing else: each is {"name", "param",
// "value"} with a name and parameter of the game's own vocabulary and a value in range.
//   "Games": "total games", "private games", "public games", "Hall N" (N from 0 to 99); 1
//   "Bots": "bot games", "bot wins", "bot games low", "bot wins low"; 1
//   "Specials": a special move's name followed by " games" or " wins"; 1
//   "RandomStats": "total shots"; 0 to kMaxShots
//   "ProductCredits", "Ads": a store product's id (letters, digits, "_", "-", "."); 1
class AnalyticsEvents {
 public:
  static constexpr int64_t kMaxShots = 100'000;
  static constexpr size_t kMaxParamBytes = 64;

  // Empty when the event is one the game sends; otherwise why it is not.
  static std::string Check(const DataValue& event);
  // True for an event name of the vocabulary.
  static bool KnownName(std::string_view name);
};
