#pragma once

#include <string_view>

#include "game/TournamentRules.h"

// The tournaments: their screen, and the matches played in one.
class Tournaments : public TournamentRules {
 public:
  // A tournament match ended.
  virtual void OnTournamentMatchEnd(std::string_view winner, int yourScore, int opponentScore) = 0;
  // Opens the tournament screen, or closes it when open.
  virtual void OpenCloseTournamentScreen() = 0;
};
