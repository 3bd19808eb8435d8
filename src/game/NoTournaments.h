#pragma once

#include "game/TournamentRules.h"

// The tournaments of a game that has none yet: every stage plays to the normal limit.
class NoTournaments : public TournamentRules {
 public:
  int TournamentScoreLimit() const override { return 5; }
};
