#pragma once

#include <string>

#include "game/GameModeRules.h"

// What hall entry decided for the match: the game mode and its rules, whether it is a match
// (online, bot matches included) and against the bot, this device's role, the hall's ball-speed
// factor, and whether the other device has entered the hall too.
struct MatchSetup {
  std::string currentGameMode = "Normal";
  GameModeRules gameModeRules;
  // True for matches (bot matches included); false for minigames and the tutorial.
  bool playingOnline = false;
  bool playingAgainstBot = false;
  // This device is the room's master (its role on the wire is "Master").
  bool master = true;
  float hallSpeedDecreaser = 1.0f;
  bool opponentHasEnteredHall = false;
};
