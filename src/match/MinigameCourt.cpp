/*
 * Plays the Targets and Robots minigames and the tutorial's rallies on top of the match controller
 * in score. Entering the hall shows the mode's world and, for Targets, starts an attempt. Update
 * then polls the ball: PlayTargets tests it against the current target and either bounces it back
 * and moves on or ends the attempt, while PlayRobot waits for the ball to pass the planned meeting
 * point and strikes it back. currentMinigameTargetIndex ties the Targets part together, since it
 * picks the active row, the bounce, the drum roll and the prize. minigameOn gates that play and is
 * cleared before a result is reported.
 */
#include "match/MinigameCourt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Court.h"
#include "common/Random.h"
#include "common/Words.h"
#include "game/MinigamePrizes.h"
#include "game/TutorialHooks.h"
#include "game/UtilitiesManager.h"
#include "match/RobotScript.h"
#include "match/ScoreHandler.h"
#include "match/TargetMoveScript.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace {
constexpr const char* kFlashLoop = "PrizesFlashingLoop";

// A null animator is skipped, so callers can pass a row's animators unchecked.
void SetState(Animator* animator, int state) {
  if (animator) animator->SetInteger("State", state);
}

std::string Compact(int value) {
  return UtilitiesManager::HandleBigNumbers(value, true);
}
}  // namespace

// The worlds are switched before anything is reset, because FlashTargets returns early while the
// targets' holder is inactive in the hierarchy. A Targets attempt prepared before its world was
// shown would get no labels, scales or movement.
void MinigameCourt::EnterHall(std::string_view gameMode) {
  const bool robotMode = gameMode == words::kModeRobots || gameMode == words::kModeTutorial;
  if (robots) robots->SetActive(robotMode);
  if (targetsWorld) targetsWorld->SetActive(gameMode == words::kModeTargets);
  if (bagHuntWorld) bagHuntWorld->SetActive(gameMode == words::kModeBagHunt);
  // The open-court minigames have no table.
  const bool openCourt = gameMode == words::kModeTargets || gameMode == words::kModeBagHunt;
  if (score && score->Nodes().table) score->Nodes().table->SetActive(!openCourt);
  minigameOn = false;
  // Forgets the last meeting point, so the first shot of the new game differs from it and sends
  // the robot walking.
  lastBotHitPosition_ = {};
  if (robotMode && robot) robot->ResetRobot(true);
  if (gameMode == words::kModeTargets) ResetMinigame();
}

// Leaves minigameOn set, so PlayTargets starts judging the ball as soon as one is in play. Row 0
// is lit after the loop has set all the graphics to 0; the other order would darken it again.
void MinigameCourt::ResetMinigame() {
  minigameBuilt = true;
  FlashTargets(false, false);
  minigameOn = true;
  currentMinigameTargetIndex = 0;
  if (minigameSideHexxas) SetState(minigameSideHexxas, 0);
  for (TargetRow& row : rows) SetState(row.graphicAnimator, 0);
  if (!rows.empty()) SetState(rows.front().graphicAnimator, 1);
  drumRollVolume = wantedDrumRollVolume = 0.0f;
  // The silence is sent to the player directly, because Update passes the volume on only while an
  // attempt is phased in.
  if (score) score->sounds.MinigameDrumRoll(0.0f);
}

// Whether the attempt is free is asked of the ports; the argument is ignored. The running flash is
// stopped first so that two loops don't drive the same row animators.
void MinigameCourt::FlashTargets(bool /*free*/, bool showcasing) {
  if (!minigameTargetsHolder || !minigameTargetsHolder->ActiveInHierarchy()) return;
  StopSequence(kFlashLoop);
  // Without a controller the attempt counts as not free.
  const bool free = score && score->ports().FreeMinigame();
  // The prizes stand at the view's left edge, whatever the screen's shape.
  const float edge = -world()->camera().HalfWidth(world()->screen()) + 0.5f;
  for (size_t i = 0; i < rows.size(); ++i) {
    TargetRow& row = rows[i];
    const int index = static_cast<int>(i);
    if (row.prizeText) {
      row.prizeText->text = Compact(minigames::GetTargetsWin(free, index));
      row.prizeText->node()->localPosition.x = edge;
    }
    if (row.mover) row.mover->SetupTarget(free, index);
    if (row.graphic) {
      // The first target is drawn enlarged at 1.1 and later ones shrink by 0.09 a row: 0.91 for
      // row 1, down to 0.64 for row 4. From row 1 on this is the same factor HitRadius uses, so
      // the hit area shrinks with the picture.
      const float scale = index == 0 ? 1.1f : 1.0f - 0.09f * static_cast<float>(index);
      row.graphic->localScale = {scale, scale};
    }
  }
  StartSequence(kFlashLoop, PrizesFlashingLoop(showcasing));
}

// Clears the rows, then lights them one by one, 0.3 seconds apart, so five rows take 1.5 seconds.
// The loop holds a reference into rows across each wait, so rows must not be resized while it
// runs.
Sequence MinigameCourt::PrizesFlashingLoop(bool showcasing) {
  for (TargetRow& row : rows) SetState(row.rowAnimator, 0);
  for (TargetRow& row : rows) {
    co_await Wait(0.3f);
    SetState(row.rowAnimator, 1);
  }
  if (showcasing) FlashTargets(false, true);
}

// Moves the attempt one target on. With five rows, a hit at index 1 raises it to 2 and lights row
// 2; a hit at index 4 raises it to 5, which is past the last row and so wins the jackpot.
void MinigameCourt::MinigameHitTarget() {
  if (!minigameOn || rows.empty()) return;
  const int hit = std::clamp(currentMinigameTargetIndex, 0, static_cast<int>(rows.size()) - 1);
  SetState(rows[static_cast<size_t>(hit)].graphicAnimator, 2);
  SetState(rows[static_cast<size_t>(hit)].rowAnimator, 2);
  ++currentMinigameTargetIndex;
  SetState(minigameSideHexxas, currentMinigameTargetIndex);
  if (score) score->sounds.HitMinigameTarget(currentMinigameTargetIndex);
  if (currentMinigameTargetIndex < static_cast<int>(rows.size())) {
    SetState(rows[static_cast<size_t>(currentMinigameTargetIndex)].graphicAnimator, 1);
    return;
  }
  // The fifth: the jackpot.
  minigameOn = false;
  // Both volumes are zeroed, or the easing in Update would bring the roll back up after the
  // fanfare.
  drumRollVolume = wantedDrumRollVolume = 0.0f;
  if (!score) return;
  score->sounds.MinigameJackpot();
  const bool free = score->ports().FreeMinigame();
  score->ports().EndMinigame("Jackpot", minigames::GetTargetsWin(free, 4));
}

void MinigameCourt::MinigameTryAgain() {
  if (!score) return;
  BallBackInHand();
  score->ShowAnnouncement("Try again", Color::White());
}

// Uses score unchecked, so callers must have tested it, as MinigameTryAgain and Update do. The
// serve goes back to the player along with the ball.
void MinigameCourt::BallBackInHand() {
  RallyState& rally = score->Rally();
  rally.ballInHand = true;
  rally.yourTurn = true;
  rally.servingTurn = std::string(words::kYou);
  score->DisableBall();
  if (score->Nodes().ballHolder) score->Nodes().ballHolder->localPosition = {0.0f, -7.0f};
  score->ResetBall(1.0f);
}

// The spread grows with the number of targets already hit. At index 0 the ball returns exactly to
// (0, -7.5); at index 4 it lands up to 3 to either side and 1.2 nearer or farther.
Vec2 MinigameCourt::GetMinigameBounceBackPos() const {
  const float i = static_cast<float>(std::max(currentMinigameTargetIndex, 0));
  return {random().Range(-0.75f * i, 0.75f * i), random().Range(-0.3f * i, 0.3f * i) - 7.5f};
}

// Speeds up as the attempt goes on: 1.5 to 1.6 at index 0, 2.5 to 3.0 at index 2 and 3.5 to 4.4 at
// index 4.
float MinigameCourt::GetMinigameBounceBackSpeed() const {
  const float i = static_cast<float>(std::max(currentMinigameTargetIndex, 0));
  return random().Range(0.0f, 0.2f * i + 0.1f) + 0.5f * i + 1.5f;
}

void MinigameCourt::OnMinigameEnd() {
  minigameOn = false;
  StopSequence(kFlashLoop);
  drumRollVolume = wantedDrumRollVolume = 0.0f;
  if (score) score->sounds.MinigameDrumRoll(0.0f);
  // Without a controller the mode is empty and neither branch below runs.
  const std::string mode = score ? score->Setup().currentGameMode : std::string();
  if (mode == words::kModeTargets) {
    for (TargetRow& row : rows) {
      SetState(row.graphicAnimator, 3);
      SetState(row.rowAnimator, 0);
    }
  } else if (mode == words::kModeRobots && robot) {
    robot->ResetRobot(false);
  }
}

void MinigameCourt::Update() {
  if (!score) return;
  const std::string& mode = score->Setup().currentGameMode;
  const bool ballInPlay = score->IsGameOn() && !score->IsBallInHand() && score->IsBallShown();
  if (mode == words::kModeTargets && ballInPlay && minigameOn) PlayTargets();
  if ((mode == words::kModeRobots || mode == words::kModeTutorial) && ballInPlay) PlayRobot();
  // The drum roll eases toward its wanted volume while an attempt is phased in.
  if (score->ports().PhasedInMinigame()) {
    // Closes a share of the gap per frame: at 0.02 seconds a frame, a tenth of what remains.
    drumRollVolume += (wantedDrumRollVolume - drumRollVolume) * 5.0f * deltaTime();
    score->sounds.MinigameDrumRoll(drumRollVolume);
  }
}

// Tests run in a fixed order: a hit first, then a ball still on court, and last a ball that has
// left. A hit therefore counts even if the ball is already out of bounds in that frame.
void MinigameCourt::PlayTargets() {
  if (rows.empty()) return;
  const int i = std::clamp(currentMinigameTargetIndex, 0, static_cast<int>(rows.size()) - 1);
  const TargetRow& row = rows[static_cast<size_t>(i)];
  if (!row.mover) return;
  const Vec2 ball = score->DrawnBallPosition();
  const Vec2 target = row.mover->node()->WorldPosition();
  const float d = Vec2::Distance(ball, target);
  const bool away = !score->IsItMyTurn();
  // 1. The ball flies through the current target: it bounces back toward the player.
  if (away && ball.y > target.y && d < HitRadius(i)) {
    // The bounce is worked out and struck before MinigameHitTarget, which raises the index that
    // both bounce methods read.
    const Vec2 back = GetMinigameBounceBackPos();
    const float speed = GetMinigameBounceBackSpeed();
    score->HandleBallHit(score->CarrierPosition(), back, court::kNoCurve, speed, 0, 0,
                         words::kTarget);
    MinigameHitTarget();
    return;
  }
  // 2. The drum roll swells as the ball nears the last targets.
  if (score->IsBallInPlayingBounds()) {
    // The swell falls to 0 at 15 units from the target. At 3 units it is 0.8, played as 0.8 on the
    // last row and 0.4 on the one before. It drops to 0 while the ball is coming back.
    const float swell = away ? std::max(0.0f, 1.0f - d / 15.0f) : 0.0f;
    wantedDrumRollVolume = i == 4 ? swell : (i == 3 ? swell * 0.5f : 0.0f);
    return;
  }
  // 3. The ball has left the court: try again before the first target, else the attempt ends.
  if (currentMinigameTargetIndex == 0) {
    MinigameTryAgain();
    return;
  }
  wantedDrumRollVolume = 0.0f;
  // Cleared so that Update stops calling this method and the loss is reported once.
  minigameOn = false;
  const bool free = score->ports().FreeMinigame();
  // The prize is that of the last target hit: after three hits the index is 3 and row 2 is paid.
  score->ports().EndMinigame("Lost",
                             minigames::GetTargetsWin(free, currentMinigameTargetIndex - 1));
}

void MinigameCourt::PlayRobot() {
  const bool tutorial = score->Setup().currentGameMode == words::kModeTutorial;
  const Vec2 carrier = score->CarrierPosition();
  const Vec2 meet = score->Path().nextBotHitPosition;
  // The robot walks to where it will meet each new shot.
  if (!score->IsItMyTurn() && meet != lastBotHitPosition_) {
    lastBotHitPosition_ = meet;
    if (robot && !(tutorial && score->ports().Tutorial().RobotBroken())) robot->ForceRobotPos(meet);
  }
  // A ball that left the court in the tutorial comes back to the player's hand.
  if (tutorial && !score->IsBallInPlayingBounds() && !score->ports().Tutorial().RobotBroken()) {
    BallBackInHand();
    return;
  }
  // The return is triggered by the ball's carrier passing the meeting point's y; how far the robot
  // has walked is not checked.
  if (score->IsItMyTurn() || carrier.y <= meet.y) return;
  // The return: aim somewhere on the player's half, spread wider as the score climbs.
  const Vec2 ball = score->DrawnBallPosition();
  const Vec2 aim{random().Range(-1.95f, 1.95f), random().Range(-2.8f, -0.4f)};
  const int points = score->Rally().robotsScore;
  // Sets how far the shot may bend to either side: 0.85 at 0 points, 1.1 at 10, and capped at 2
  // from 46 points on.
  const float w = std::min(0.025f * static_cast<float>(points) + 0.85f, 2.0f);
  const float r = random().Range(-w, w);
  const float base = random().Range(2.0f, 2.3f);
  Vec2 main = aim;
  Vec2 curve;
  float speed = 0.0f;
  if (!tutorial) {
    // Unlike the bend, the speed has no cap: 10 points give 2.6 to 2.9.
    speed = base + 0.06f * static_cast<float>(points);
    const Vec2 toAim = aim - ball;
    // A ball practically on its aim has no direction to normalize, so straight down the court is
    // used.
    const Vec2 unit = toAim.Magnitude() > 1e-4f ? toAim.Normalized() : Vec2{0.0f, -1.0f};
    const Vec2 right{-unit.y, unit.x};
    // The bend point lies a quarter of the way to the aim, pushed sideways by r. From (0, 8) to
    // (0, -2) the way is 10 long, so it is (r, 5.5).
    curve = ball + unit * (0.25f * toAim.Magnitude()) + right * r;
  } else {
    // Lessons use fixed shots instead of random ones, so a phase plays the same each time; phases
    // not named below keep the slow, straight return.
    const std::string& phase = score->ports().Tutorial().Phase();
    main = {0.0f, -2.0f};
    curve = {0.0f, 2.0f};
    speed = 1.0f;
    if (phase == "HitFeedback" || phase == "Special2") {
      main = {-1.0f, -2.0f};
      curve = {0.0f, 3.0f};
    } else if (phase == "CurveFeedback") {
      main = {1.0f, -2.0f};
      curve = {0.0f, 3.0f};
    } else if (phase == "Special5") {
      main = {-13.0f, 2.0f};
      curve = {-3.0f, 5.0f};
      speed = 3.5f;
    }
  }
  score->HandleBallHit(carrier, main, curve, speed, 0, 0, words::kRobot);
  if (robot) robot->RobotHit(ball);
}
