#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"

// The limits the game itself keeps on the player's data, applied to a document read from the
// server or the cache (it may have been written by an older build, another device or a hostile
// hand) and again when the server refuses a save: the match history holds the newest
// kMatchHistoryLength matches, the name is clean text of at most the name length, and the coins,
// cash and trophies are whole numbers the game can count with.
class PlayerDataCaps {
 public:
  // The longest name kept, in bytes (the server takes at most 96) and characters.
  static constexpr size_t kMaxNameBytes = 96;
  // Brings the data within the limits; returns one line for each thing changed.
  static std::vector<std::string> Apply(DataMap& data);
  // A name as the game keeps, shows and sends it: clean text within the name's length.
  static std::string CleanName(std::string_view name);
};
