#pragma once

#include <string_view>

#include "common/Words.h"

// The rules a game mode plays by: whether shots are fixed to the table, serves and special shots
// are allowed, and a table stands at all. The open-court minigames have no table rules.
struct GameModeRules {
  bool fixToTable = true;
  bool allowServes = true;
  bool allowSpecialShot = true;
  bool hasTable = true;

  // The rules of a game mode ("Normal", "Targets", ...).
  static GameModeRules ForMode(std::string_view gameMode) {
    const bool tableRules = !(gameMode == words::kModeTargets || gameMode == words::kModeBagHunt);
    return {tableRules, tableRules, tableRules, tableRules};
  }
};
