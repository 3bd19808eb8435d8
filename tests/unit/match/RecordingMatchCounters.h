#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/MatchCounters.h"

// The match's counters in a test: each unit added is kept as its key, in order.
struct RecordingMatchCounters : MatchCounters {
  std::vector<std::string> added;

  void AddToThisGamesData(std::string_view key, int amount) override {
    for (int i = 0; i < amount; ++i) added.emplace_back(key);
  }
  int Count(std::string_view key) const {
    return static_cast<int>(std::count(added.begin(), added.end(), key));
  }
};
