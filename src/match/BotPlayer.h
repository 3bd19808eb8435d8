#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Sequence.h"

class Movement;

// The bot at the controls of a figure: its strength and personality for the match (drawn from
// the player's record and the opponent's trophies), the moves it plans for each kind of moment,
// its shot, and its answers to hits, points and serves. It drives its figure through the same
// movement as a person; its sequences run on the figure.
class BotPlayer {
 public:
  explicit BotPlayer(Movement& figure) : figure_(figure) {}
  BotPlayer(const BotPlayer&) = delete;
  BotPlayer& operator=(const BotPlayer&) = delete;

  // ---- Set-up (BotPlayer.cpp) ----
  // Draws the difficulty and the personality for this match.
  void UpdateBotBehaviour();
  // The set-up at hall entry: a fresh strength and personality, nothing planned, a first wander.
  void SetUp();

  // ---- Each frame and the hooks (BotPlayer.cpp) ----
  // Decides, before the figure moves, whether to wander, chase a late ball or hit.
  void Brain(float dt);
  void OnHit(bool special, int specialIndex, std::string_view sender);
  void OnScored(std::string_view player, bool special);
  void OnServingStarts();
  // Whether the drawn ball is close enough to where the bot meant to meet it.
  bool IsBallInBotRange() const;
  // A point moved by independent random offsets in [-amount, amount] on x and y.
  Vec2 RandomizeEntry(Vec2 entry, float amount);
  // The hit, struck after a short human-like delay.
  Sequence DelayedBotHit(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed, int specialMove,
                         int powerLevel, std::string sender);
  // The weak-bot curve at the bot's difficulty.
  float NoobCurveAt() const;

  // ---- Plans (BotPlayerPlan.cpp) ----
  // Plans the next moves for a kind of moment ("Random", "Serving", "Counter", ...).
  void BotMovement(std::string_view move, bool playersSpecial = false, int specialMoveIndex = 0);
  // Runs the planned moves one after another, each after the planned delay.
  Sequence BotMoveOrder();

  // ---- Strength and personality ----
  float botDifficulty = 0.02f;
  float botBehaviourCurve = 0.0f;
  float botBehaviourChat = 0.0f;
  float botBehaviourReaction = 0.0f;
  float botBehaviourExtraMoves = 0.0f;
  float botBehaviourSpecials = 0.0f;
  float botBehaviourFidget = 0.0f;
  float botBehaviourPrecision = 0.0f;
  float botBehaviourCornerCamper = 0.0f;
  float botBehaviourTablePlayer = 0.0f;
  float botBehaviourCentering = 0.0f;
  float botBaseReactionTime = 0.3f;
  float botStarterEaser = 1.0f;
  // The reach factor (1 − 0.5 × the weak-bot curve); 1 until the bot sets it.
  float botRangeFactor = 1.0f;
  // ---- Planned misses ----
  bool botFirstGameLossActive = false;
  int botForcedFailHitCount = 1000;
  int forcedMissTreshold = 2;
  int hitsSinceLastForcedMiss = 0;
  bool botWillMissNext = false;
  int botWillMissExtraMoves = 0;
  // ---- Specials ----
  float botBlockSpecialMoveLikeliness = 0.0f;
  int botSpecialBar = 0;
  int botSpecialBarMax = 5;
  // ---- The plan ----
  std::string botPhase = "Idle";
  std::string botCcPhaseCommittedSide = "Right";
  std::vector<Vec2> botNextMoves;
  float botNextMoveDelay = 0.0f;
  float botRandomMovementCooldown = 0.0f;
  float botFirstMoveCooldown = 0.0f;
  int botZikZaks = 0;
  float botZikZakX = 0.0f;
  float botZikZakY = 0.0f;
  float botZikZakTime = 0.0f;
  float botSwipeTimer = 0.0f;
  float botSwipeTimerTreshold = 0.0f;
  float botCooldownAfterTableHit = 0.0f;
  float botPrecisionRange = 100.0f;

 private:
  // The shot: aimed at the player's end of the table, struck after the delay.
  void Shot();

  Movement& figure_;
};
