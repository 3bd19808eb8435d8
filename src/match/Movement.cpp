// The figure's movement, reach, ring, animation states, special-move states and the hooks the
// match calls.
#include "match/Movement.h"

#include <cmath>

#include "common/Mathf.h"
#include "common/Words.h"
#include "match/MatchSounds.h"
#include "match/ScoreHandler.h"
#include "match/ShotLimits.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

namespace {
// Counts counterclockwise from the positive x axis, from -180 to 180. Callers subtract 90 for
// parts whose picture faces up: the direction (0, 1) gives 90, hence a rotation of 0.
float AngleDegrees(Vec2 v) {
  return std::atan2(v.y, v.x) * mathf::kRad2Deg;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The court.

const MatchPorts& Movement::Ports() const {
  return scoreHandler ? scoreHandler->ports() : noCourtPorts_;
}

// Returned by value, because without a court the rules are a temporary default.
GameModeRules Movement::Rules() const {
  return scoreHandler ? scoreHandler->Setup().gameModeRules : GameModeRules{};
}

MatchSounds& Movement::Sounds() {
  return scoreHandler ? scoreHandler->sounds : noCourtSounds_;
}

// ---------------------------------------------------------------------------------------------
// Area clamps.

Vec2 Movement::FixEntryToPlayingBounds(Vec2 entry) {
  return {mathf::Clamp(entry.x, -6.5f, 6.5f), mathf::Clamp(entry.y, -12.0f, 12.0f)};
}

// Any side other than kYou is clamped to the far half, whereas IsEntryInPlayerArea answers false
// for a side it doesn't know.
Vec2 Movement::FixEntryToPlayerArea(Vec2 entry, std::string_view side) {
  float x = mathf::Clamp(entry.x, -5.25f, 5.25f);
  float y = side == words::kYou ? mathf::Clamp(entry.y, -10.5f, -4.5f)
                                : mathf::Clamp(entry.y, 4.5f, 10.5f);
  return {x, y};
}

// The x limit is exclusive and the y limits inclusive: (5.25, -7) is outside, (5, -4.5) inside. A
// point that FixEntryToPlayerArea has clamped in x therefore doesn't count as in the area.
bool Movement::IsEntryInPlayerArea(Vec2 entry, std::string_view side) {
  if (std::fabs(entry.x) >= 5.25f) return false;
  if (side == words::kYou) return entry.y >= -10.5f && entry.y <= -4.5f;
  if (side == words::kOpponent) return entry.y >= 4.5f && entry.y <= 10.5f;
  return false;
}

// Pulls a near miss onto the given side's landing zone. The catching box reaches 1.5 farther at
// the far end than at the near one.
Vec2 Movement::FixEntryToTable(Vec2 entry, std::string_view side, bool /*ray*/) const {
  bool inside = entry.y > -motion_.snappingBoundY && entry.y < motion_.snappingBoundY + 1.5f &&
                entry.x > -motion_.snappingBoundX && entry.x < motion_.snappingBoundX;
  // A point well off the table stays as it is, so a badly aimed shot still goes out.
  if (!inside) return entry;
  if (side == words::kOpponent)
    entry.y = mathf::Clamp(entry.y, ShotLimits::kZoneNear, ShotLimits::kZoneFar);
  else if (side == words::kYou)
    entry.y = mathf::Clamp(entry.y, -ShotLimits::kZoneFar, -ShotLimits::kZoneNear);
  entry.x = mathf::Clamp(entry.x, -ShotLimits::kZoneHalfWidth, ShotLimits::kZoneHalfWidth);
  return entry;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and the frame.

Vec2 Movement::Position() const {
  return node()->localPosition;
}

void Movement::Start() {
  stats_.movementSpeed = 3.45f;
  // Sizes the line to its full number of points up front; the nodes must be bound before Start for
  // this to happen.
  if (nodes_.gestureLine) nodes_.gestureLine->points.assign(static_cast<size_t>(kLrPoints), Vec2{});
}

void Movement::OnDisable() {
  if (nodes_.gestureLine) nodes_.gestureLine->SetEnabled(false);
}

// Touches and the bot's decisions come before the movement, so a new target takes effect in the
// same frame. The reach is computed before the step, from the position of the previous frame.
void Movement::Update() {
  float dt = deltaTime();
  if (myCharacter) ReadTouches();

  // Reach and its ring.
  stats_.range = CalculateRange();
  // The drawn ring eases toward the real reach, so a sudden change such as shrinking shows as a
  // quick slide; hit tests use stats_.range.
  stats_.visualRange += (stats_.range - stats_.visualRange) * dt * 10.0f;
  if (nodes_.rangeRing) {
    float s = stats_.visualRange * 0.85f / 2.5f;
    nodes_.rangeRing->localScale = {s, s};
  }

  // The bot decides before its figure moves.
  if (isBot) bot_.Brain(dt);

  // Movement toward the target.
  Vec2 pos = Position();
  Vec2 target = myCharacter ? motion_.yourTargetPos : motion_.opponentTargetPos;
  // The slowdowns multiply: a local figure both frozen and stunned keeps 0.30 * 0.16, about 5
  // percent of its pace.
  float frozen = states_.characterFrozen ? (isBot ? 0.35f : 0.30f) : 1.0f;
  float stunned = states_.characterStunned ? (isBot ? 0.20f : 0.16f) : 1.0f;
  float titan = states_.characterTitan ? 0.8f : 1.0f;
  float glue = GlueFactor(dt);
  float dist = Vec2::Distance(target, pos);
  // Guards the division by dist for a figure that has arrived.
  if (dist > 1e-6f) {
    // The step is a share of the remaining distance, which alone would creep at the end. Below 1
    // unit the boost makes up for it: 1.15 at 0.5 units, 2.35 at 0.1. It stays 1 from 1 unit up.
    float boost = std::max((1.0f / dist - 1.0f) * 0.15f + 1.0f, 1.0f);
    // The share is capped at 1, so a long frame lands on the target instead of overshooting it.
    float t = mathf::Clamp(dt * titan * frozen * glue * stunned * boost * stats_.movementSpeed *
                               stats_.statsMovementBonus,
                           0.0f, 1.0f);
    pos += (target - pos) * t;
    node()->localPosition = pos;
  }

  // Animation.
  float remaining = Vec2::Distance(target, pos);
  // Running and turning have separate thresholds: between 0.05 and 0.2 units the legs still turn
  // toward the target but are already in the resting state.
  SetLegsAndTorso(remaining >= 0.2f ? 1 : 0);
  if (nodes_.legs) {
    if (remaining > 0.05f) {
      nodes_.legs->localRotation = AngleDegrees(target - pos) - 90.0f;
      // Slows the stride near the target: 0.4 at 0.3 units left, full speed from 0.9.
      if (nodes_.legsAnimator) nodes_.legsAnimator->speed = std::min(remaining + 0.1f, 1.0f);
    } else if (nodes_.legsAnimator) {
      nodes_.legsAnimator->speed = 0.0f;
    }
  }
  // The torso faces a fixed point beyond the net, at y 2.1 for the local figure and -2.1 for the
  // other, however the legs run.
  if (nodes_.torso)
    nodes_.torso->localRotation = AngleDegrees(Vec2{0, myCharacter ? 2.1f : -2.1f} - pos) - 90.0f;
  if (nodes_.head && scoreHandler && scoreHandler->Nodes().ballHolder)
    nodes_.head->localRotation = AngleDegrees(scoreHandler->DrawnBallPosition() - pos) - 90.0f;
  // Turns the shadow away from a fixed point at (13, -13). A figure at the origin gives the
  // direction (-13, 13), which is 135 degrees, so the rotation is 0.
  if (nodes_.shadow) nodes_.shadow->localRotation = AngleDegrees(pos - Vec2{13, -13}) - 135.0f;
  if (states_.celebrating && scoreHandler) scoreHandler->SetCameraWantedPos({pos.x * 0.5f, 0.0f});
}

void Movement::SetLegsAndTorso(int state) {
  // Update calls this every frame, so an unchanged state is dropped. legsState_ starts at -1,
  // which lets the first call through.
  if (state == legsState_) return;
  legsState_ = state;
  if (nodes_.legsAnimator) nodes_.legsAnimator->SetInteger("State", state);
  if (nodes_.torsoAnimator) nodes_.torsoAnimator->SetInteger("State", state);
}

void Movement::SetHands(int state) {
  handsState_ = state;
  if (nodes_.handsAnimator) nodes_.handsAnimator->SetInteger("State", state);
}

// ---------------------------------------------------------------------------------------------
// Reach.

float Movement::CalculateRange() const {
  bool tutorial = scoreHandler && scoreHandler->Setup().currentGameMode == words::kModeTutorial;
  float r = shot_.shotType == "Super" ? 3.2f : 2.65f;
  if (tutorial) r *= 1.2f;
  if (states_.characterShrunk) r *= 0.53f;
  if (states_.characterTitan) r *= 1.2f;
  if (!tutorial) {
    Vec2 pos = Position();
    float d = Vec2::Distance(pos, Vec2{0.0f, -3.5f});
    // Standing close to the middle of the table's near end costs reach: 0.7 at the point itself,
    // 0.82 at 1 unit, nothing from 2.5 units on.
    r *= std::min(1.0f - 0.3f * (1.0f - d / 2.5f), 1.0f);
    // Adds 3 percent per unit behind y 4.5 on either half: at y -10.5 the factor is 1.18.
    r *= 1.0f + 0.03f * std::max(std::fabs(pos.y) - 4.5f, 0.0f);
    r *= stats_.statsRangeBonus;
  }
  if (isBot) r *= bot_.botRangeFactor;
  return r;
}

bool Movement::IsBallInRange() const {
  ScoreHandler* score = scoreHandler;
  if (!score) return false;
  // Compares with the reach stored by the last Update, not a fresh one.
  return Vec2::Distance(score->DrawnBallPosition(), Position()) < stats_.range;
}

// Also true inside the normal reach, so a caller that wants just the outer band must test
// IsBallInRange as well.
bool Movement::IsBallInTooEarlyRange() const {
  ScoreHandler* score = scoreHandler;
  if (!score) return false;
  return Vec2::Distance(score->DrawnBallPosition(), Position()) < 1.5f * stats_.range;
}

float Movement::GetYbonus() const {
  ScoreHandler* score = scoreHandler;
  if (!score) return 0.0f;
  // A ball at y 5.5 or -5.5 gives 2.5; anything within 3 of the net gives 0.
  return std::max(std::fabs(score->DrawnBallPosition().y) - 3.0f, 0.0f);
}

// Update doesn't refresh this colour, so it has to be called again when the turn changes. Without
// a court the ring is faint.
void Movement::ChangeRangeRingColor() {
  bool yourTurn = scoreHandler && scoreHandler->IsItMyTurn();
  float alpha = yourTurn ? 0.2f : 0.07f;
  if (nodes_.rangeRingSprite)
    nodes_.rangeRingSprite->color = looks_.currentRangeRingColor.WithAlpha(alpha);
}

void Movement::HideShowRangeRing(bool show) {
  if (nodes_.rangeRing) nodes_.rangeRing->SetActive(show);
}

// ---------------------------------------------------------------------------------------------
// The other device's figure and animations.

void Movement::ReceiveMovementPositionFromEnemy(Vec2 pos, int mode) {
  // The target is followed when this is not the local figure. A mode other than 0 or 1 keeps the
  // current pace, and a pace once set lasts until the next change.
  motion_.opponentTargetPos = pos;
  if (mode == 0) stats_.movementSpeed = 3.45f;
  if (mode == 1) stats_.movementSpeed = 6.0f;
}

void Movement::EnemyHitAnimations(Vec2 ballPos) {
  // Keeps a late hit from replacing the victory pose.
  if (states_.celebrating) return;
  SetHands(ballPos.x < Position().x ? looks_.rightSideHandState : looks_.leftSideHandState);
  StartSequence("Hands", HandsBackToRest(0.15f));
}

Sequence Movement::HandsBackToRest(float after) {
  co_await Wait(after);
  SetHands(0);
}

// isBot is set first and the bot is set up last, after the special-move states have been cleared,
// so it starts from a clean figure.
void Movement::ResetCharacter(bool bot) {
  isBot = bot;
  ChangeRangeRingColor();
  for (Node* n :
       {nodes_.playerLaggingHolder, nodes_.playerLaggingHolder2, nodes_.winEffect, nodes_.trophy})
    if (n) n->SetActive(false);
  states_.celebrating = false;
  if (nodes_.racket) nodes_.racket->SetActive(true);
  SetHands(0);
  ClearFreeze(true);
  ClearStun(true);
  ClearShrink(true);
  ClearTitan(true);
  HandleHandParticles("All", false);
  if (nodes_.blockEffect) nodes_.blockEffect->SetActive(false);
  if (bot) bot_.SetUp();
}

// The celebrating flag set here makes Update pull the camera toward the figure and blocks swing
// animations until ResetCharacter clears it and brings the racket back.
void Movement::Victory() {
  SetHands(3);
  if (nodes_.trophy) {
    nodes_.trophy->SetActive(true);
    nodes_.trophy->localScale = myCharacter ? Vec2{0.87f, 0.87f} : Vec2{0.87f, 0.77f};
  }
  if (nodes_.racket) nodes_.racket->SetActive(false);
  states_.celebrating = true;
  if (nodes_.winEffect) nodes_.winEffect->SetActive(true);
  Sounds().PlayRequestedClip("spotlight", myCharacter ? 0.5f : 0.4f);
}

// The special-move states (freeze, stun, shrink, titan, hand effects) are in MovementSpecial.cpp.

// ---------------------------------------------------------------------------------------------
// Hooks.

void Movement::OnHit(bool special, int specialIndex, std::string_view sender) {
  if (isBot) bot_.OnHit(special, specialIndex, sender);
}

void Movement::OnScored(std::string_view player, bool special) {
  if (isBot) bot_.OnScored(player, special);
}

void Movement::OnServingStarts() {
  if (isBot) bot_.OnServingStarts();
}
