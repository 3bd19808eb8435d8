#pragma once

#include <string_view>

// The minigames' flow: their entry cards and the daily free attempt.
class Minigames {
 public:
  virtual ~Minigames() = default;
  // Takes the player to a minigame's entry card ("Targets", "BagHunt", "Robots").
  virtual void MoveToMinigame(std::string_view minigame) = 0;
  // Offers the daily free minigame when it is due.
  virtual void CheckForDailyMinigame() = 0;
};
