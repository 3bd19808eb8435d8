#pragma once

#include <string_view>

#include "common/Words.h"

// The minigames' prices and the Targets prize table, shared by the court (which labels the
// targets) and the flow (which pays them).
namespace minigames {

// Coins won in a Targets attempt by targets hit minus one (4: the jackpot); the daily free
// attempt pays less. Outside 0..4: nothing.
inline int GetTargetsWin(bool free, int targetIndex) {
  static constexpr int kPaid[] = {50, 100, 250, 1000, 5000};
  static constexpr int kFree[] = {50, 100, 150, 250, 1000};
  if (targetIndex < 0 || targetIndex > 4) return 0;
  return free ? kFree[targetIndex] : kPaid[targetIndex];
}

// What an attempt of a minigame costs, and in which amount kind.
struct Price {
  int amount = 0;
  std::string_view kind;
};

// The entry price of a minigame: Robots 5 coins, BagHunt 500 coins, Targets (and anything
// else) 3 cash.
inline Price PriceOf(std::string_view minigame) {
  if (minigame == words::kModeBagHunt) return {500, "Currency"};
  if (minigame == words::kModeRobots) return {5, "Currency"};
  return {3, "SpecialCurrency"};
}

}  // namespace minigames
