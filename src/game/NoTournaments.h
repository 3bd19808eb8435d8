#pragma once

#include <string>
#include <string_view>

#include "game/Tournaments.h"

// The tournaments of a game that has none yet: no screen, and every stage plays to the normal
// score limit.
class NoTournaments : public Tournaments {
 public:
  int TournamentScoreLimit() const override { return 5; }
  void OnTournamentMatchStart() override {}
  void OnReceiveHistoryFromOpponent(std::string_view) override {}
  std::string GetTournamentData(std::string_view) const override { return {}; }
  void OnTournamentMatchEnd(std::string_view, int, int) override {}
  void ReturnToTournamentScreen(std::string_view) override {}
  void OpenCloseTournamentScreen() override {}
};
