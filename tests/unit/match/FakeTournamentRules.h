#pragma once

#include "game/TournamentRules.h"

// A tournament in a test, at a stage of one score limit.
struct FakeTournamentRules : TournamentRules {
  int scoreLimit = 5;

  int TournamentScoreLimit() const override { return scoreLimit; }
};
