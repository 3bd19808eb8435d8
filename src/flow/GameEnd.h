#pragma once

#include <string>

// What the court handed over when a match ended.
struct GameEnd {
  std::string winner;
  int yourScore = 0;
  int opponentScore = 0;
  int scoreLimit = 0;
  bool playingAgainstBot = false;
};
