#pragma once

#include <string_view>

// This match's counters ("Shots", "Serves", "Curve", ...), which challenges and statistics read.
class MatchCounters {
 public:
  virtual ~MatchCounters() = default;
  // Adds to one counter.
  virtual void AddToThisGamesData(std::string_view key, int amount) = 0;
};
