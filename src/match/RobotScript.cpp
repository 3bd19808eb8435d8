/*
 * Callers set a wanted point, and Update eases the robot toward it each frame while its body
 * slides sideways after the drawn ball. The wanted points are static and outlive a robot, so Awake
 * resets them by force. A break slows the glide and stops the following until ResetRobot.
 */
#include "match/RobotScript.h"

#include <algorithm>

#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"

RobotScript* RobotScript::instance = nullptr;
Vec2 RobotScript::wantedRobotPos{0.0f, 8.0f};
Vec2 RobotScript::wantedRobotBodyPos{0.0f, 0.0f};

namespace {
constexpr Vec2 kHome{0.0f, 8.0f};
}

void RobotScript::Awake() {
  instance = this;
  ResetRobot(true);
}

void RobotScript::OnDestroy() {
  // A newer robot may already have registered itself, and its pointer must survive this one's end.
  if (instance == this) instance = nullptr;
}

void RobotScript::ResetRobot(bool force) {
  if (force) {
    node()->localPosition = kHome;
    if (body) body->localPosition = {};
  }
  wantedRobotPos = kHome;
  wantedRobotBodyPos = {};
  // Matching the new target keeps Update from playing a move sound for the reset.
  lastMovementSound = kHome;
  broken_ = false;
  robotBrokenSpeedModifier = 1.0f;
  if (bodyAnimator) bodyAnimator->SetInteger("State", 0);
  for (Node* effect : {breakEffect1, breakEffect2})
    if (effect) effect->SetActive(false);
}

void RobotScript::ForceRobotPos(Vec2 pos) {
  wantedRobotPos = pos;
}

void RobotScript::RobotHit(Vec2 pos) {
  if (score) score->sounds.PlayRequestedClip("robotHit", 0.3f);
  if (armAnimator) armAnimator->SetTrigger(pos.x >= 0.0f ? "1" : "2");
}

void RobotScript::BreakRobot() {
  broken_ = true;
  robotBrokenSpeedModifier = 0.4f;
  if (breakEffect2) breakEffect2->SetActive(true);
  if (bodyAnimator) {
    bodyAnimator->SetTrigger("Break");
    bodyAnimator->SetInteger("State", 1);
  }
}

void RobotScript::Update() {
  const float dt = deltaTime();
  Node* self = node();
  // 1. The robot glides toward where it is wanted.
  const float glide = std::clamp(robotBrokenSpeedModifier * 5.0f * dt, 0.0f, 1.0f);
  // At 60 frames a second a whole robot covers 5/60, about 8%, of the remaining way per frame; the
  // clamp stops a long frame from overshooting.
  self->localPosition = self->localPosition + (wantedRobotPos - self->localPosition) * glide;
  // 2. Its body follows the drawn ball while a match is on and it is whole, else comes home.
  if (body) {
    const bool follow = score && score->IsGameOn() && !broken_;
    const float modifier = follow ? 1.0f : 0.4f;
    // The ball's court point becomes an offset from the robot: ball x 3, robot x 1 gives 2.
    Vec2 target = follow ? score->DrawnBallPosition() - self->localPosition : Vec2{};
    target.y = 0.0f;
    const float lean = std::clamp(modifier * 10.0f * dt, 0.0f, 1.0f);
    Vec2 next = body->localPosition + (target - body->localPosition) * lean;
    next.y = 0.0f;
    body->localPosition = next;
    wantedRobotBodyPos = target;
  }
  // 3. A move sound when it is sent somewhere new: the long one for a long way.
  if (wantedRobotPos != lastMovementSound) {
    // Measured between targets, not from where the robot stands; exactly 3 units still counts as
    // short.
    const float way = Vec2::Distance(wantedRobotPos, lastMovementSound);
    if (score)
      score->sounds.PlayRequestedClip(way > 3.0f ? "robotMoveLong" : "robotMoveShort", 1.0f);
    lastMovementSound = wantedRobotPos;
  }
}
