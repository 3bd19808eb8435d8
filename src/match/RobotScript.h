#pragma once

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"

class Animator;
class Node;
class ScoreHandler;

// The robot across the table in the Robots minigame and the tutorial: it glides toward where it
// is wanted, turns its body after the ball, swings its arm when it returns a shot, and breaks
// when the tutorial's special beats it.
class RobotScript : public Behaviour {
 public:
  // The robot of the running court, or nullptr.
  static RobotScript* instance;
  // Where the robot glides to, and where its body leans (court points).
  static Vec2 wantedRobotPos;
  static Vec2 wantedRobotBodyPos;

  // The court whose ball the robot follows.
  ScoreHandler* score = nullptr;
  // The body that follows the ball, its and the arm's animations, the break effects.
  Node* body = nullptr;
  Animator* bodyAnimator = nullptr;
  Animator* armAnimator = nullptr;
  Node* breakEffect1 = nullptr;
  Node* breakEffect2 = nullptr;
  // How fast the robot glides (slower once broken).
  float robotBrokenSpeedModifier = 1.0f;
  // Where the robot was wanted when it last made a move sound.
  Vec2 lastMovementSound{0.0f, 8.0f};

  // Sends the robot home to (0, 8); forced, it stands there at once with its body centred.
  void ResetRobot(bool force);
  // The robot returned the ball at a court point: its hit sound and arm swing.
  void RobotHit(Vec2 pos);
  // Sends the robot to a court point.
  void ForceRobotPos(Vec2 pos);
  // The robot breaks (the tutorial's special beat it).
  void BreakRobot();
  // True once broken, until the next reset.
  bool broken() const { return broken_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool broken_ = false;
};
