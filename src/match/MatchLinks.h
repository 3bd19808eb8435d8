#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"

// The court's calls into managers that are not part of the game yet: the player's statistics,
// the hall table, tournaments, timers, per-match counters, the tutorial and the item levels.
// Each answers with the least that keeps a match playing (the values below) and records what
// it was told, until the manager it stands for takes the call over.
class MatchLinks {
 public:
  // Answers and records, adjustable by tests.
  struct State {
    int64_t winnings = 0;        // the player's "Winnings" statistic
    int hallBallSpeedClass = 0;  // the current hall's ball speed class
    Color hallRangeRingColor = Color::FromBytes(255, 255, 255);
    int tournamentScoreLimit = 5;  // the current tournament stage's score limit
    std::string tutorialPhase;     // the tutorial's current phase
    bool tutorialRobotBroken = false;
    bool tutorialShotBlocker = false;
    bool tutorialSpecialBlocker = false;
    Color hitFeedbackLevel2Color = Color::FromBytes(255, 214, 64);
    int moveLevel = 0;  // level of the selected special move when no collection is running
    int moveMaxPotentialLevel = 0;      // its highest reachable level, likewise
    std::vector<std::string> gameData;  // per-match counters asked for, in order
    std::vector<std::string> tutorialCalls;
  };
  // The shared answers and records.
  static State& state();
  // Back to the defaults (tests).
  static void Reset();

  // The player's "Winnings" statistic.
  static int64_t PlayerWinnings() { return state().winnings; }
  // The ball speed class of a hall.
  static int HallBallSpeedClass(int hallIndex);
  // The range-ring colour of a hall.
  static Color HallRangeRingColor(int hallIndex);
  // The score limit of the current tournament stage.
  static int TournamentScoreLimit() { return state().tournamentScoreLimit; }
  // A duration as the game writes it: "1h 2m", "2m 5s", "42s"; "-" when negative.
  static std::string FloatIntoTime(float seconds, bool limited);
  // Adds to one of this match's counters ("Shots", "Serves", "Curve", ...).
  static void AddToThisGamesData(std::string_view key, int amount);
  // The hit-feedback colour of the second level.
  static Color HitFeedbackLevel2Color() { return state().hitFeedbackLevel2Color; }
  // Level and highest potential level of a special move item.
  static int MoveLevel(int moveIndex);
  static int MoveMaxPotentialLevel(int moveIndex);

  // Tutorial hooks and switches.
  static void TutorialOnHit();
  static void TutorialOnBotHit();
  static void TutorialOnTableHit();
  static void TutorialOnShotFailed(std::string_view reason);
  static void TutorialOnSpecialLoaded();
  static const std::string& TutorialPhase() { return state().tutorialPhase; }
  static bool TutorialRobotBroken() { return state().tutorialRobotBroken; }
  static bool TutorialShotBlocker() { return state().tutorialShotBlocker; }
  static bool TutorialSpecialBlocker() { return state().tutorialSpecialBlocker; }
};
