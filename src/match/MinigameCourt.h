#pragma once

#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"

class Animator;
class Node;
class RobotScript;
class ScoreHandler;
class TargetMoveScript;
class Text;

// The minigames' play on the court, beside the match controller: the five Targets rows with
// their moving targets, bounce-backs, prizes and drum roll, and the robot's returns in the
// Robots minigame and the tutorial. It reads the controller's ball and hands every hit to its
// HandleBallHit, as any other hitter does.
class MinigameCourt : public Behaviour {
 public:
  // One row of targets: the row (its "State": 0 idle, 1 flashing, 2 hit), its prize text and its
  // moving target with the drawn graphic ("State": 1 active, 2 hit, 3 ended).
  struct TargetRow {
    Node* row = nullptr;
    Animator* rowAnimator = nullptr;
    Text* prizeText = nullptr;
    TargetMoveScript* mover = nullptr;
    Node* graphic = nullptr;
    Animator* graphicAnimator = nullptr;
  };

  ScoreHandler* score = nullptr;
  RobotScript* robot = nullptr;
  // The game modes' worlds: the robot's, the targets', the bag hunt's.
  Node* robots = nullptr;
  Node* targetsWorld = nullptr;
  Node* bagHuntWorld = nullptr;
  Node* minigameTargetsHolder = nullptr;
  std::vector<TargetRow> rows;
  Animator* minigameSideHexxas = nullptr;
  bool minigameBuilt = false;
  bool minigameOn = false;
  int currentMinigameTargetIndex = 0;
  float drumRollVolume = 0.0f;
  float wantedDrumRollVolume = 0.0f;

  // Hall entry: shows the worlds of a game mode and hides the others; a Targets attempt is
  // prepared, the robot sent home.
  void EnterHall(std::string_view gameMode);
  // Prepares a Targets attempt: the rows labelled and moving, the first target active.
  void ResetMinigame();
  // Labels and sets up the five targets and flashes them; showcasing, the flash repeats.
  void FlashTargets(bool free, bool showcasing);
  // The current target was hit: the next one becomes active; after the fifth, the jackpot.
  void MinigameHitTarget();
  // A miss before the first target: the ball back in hand, "Try again".
  void MinigameTryAgain();
  // Where and how fast a hit target sends the ball back.
  Vec2 GetMinigameBounceBackPos() const;
  float GetMinigameBounceBackSpeed() const;
  // The attempt has ended: the targets go dark, the robot goes home.
  void OnMinigameEnd();
  // The radius within which the ball hits the target of a row.
  static float HitRadius(int index) { return (1.0f - 0.09f * static_cast<float>(index)) * 1.5f; }

  void Update() override;

 private:
  Sequence PrizesFlashingLoop(bool showcasing);
  void PlayTargets();
  void PlayRobot();
  void BallBackInHand();
  Vec2 lastBotHitPosition_{};
};
