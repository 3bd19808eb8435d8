#pragma once

#include <string_view>

#include "game/Tournaments.h"

// The tournaments of a game that has none yet: no screen, and every stage plays to the normal
// score limit.
class NoTournaments : public Tournaments {
 public:
  int TournamentScoreLimit() const override { return 5; }
  void OnTournamentMatchEnd(std::string_view, int, int) override {}
  void OpenCloseTournamentScreen() override {}
};
