#pragma once

#include <string_view>

#include "game/Minigames.h"

// The minigames of a game that has none yet: no entry card, no daily offer.
class NoMinigames : public Minigames {
 public:
  void MoveToMinigame(std::string_view) override {}
  void CheckForDailyMinigame() override {}
};
