#include "match/AutoPlayer.h"

#include <cmath>

#include "common/Mathf.h"
#include "common/Random.h"
#include "common/Words.h"
#include "game/TutorialHooks.h"
#include "match/GestureScript.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/World.h"

namespace {
constexpr Vec2 kReadySpot{0.0f, -7.5f};
}  // namespace

void AutoPlayer::Start() {
  gestures_ = world()->CreateBehaviour<GestureScript>("autoPlayerFinger", nullptr);
  gestures_->fingerId = 1;
  gestures_->sink = pointerSink;
}

void AutoPlayer::Tap(Vec2 court) {
  gestures_->Press(court).Release();
}

void AutoPlayer::Swipe(Vec2 from, bool serve) {
  Random& rng = random();
  // Toward the far end of the table, now and then with a bend through a point off the line.
  Vec2 to{rng.Range(-2.2f, 2.2f), rng.Range(2.4f, 3.4f)};
  float seconds = serve ? 0.12f : 0.05f;
  gestures_->Press(from);
  if (SpecialReady()) gestures_->Hold(0.45f);  // held still, the special arms
  // The tutorial's curve lesson asks for a swipe with a clear bend.
  ScoreHandler* score = ScoreHandler::instance;
  const bool lesson = score && score->Setup().currentGameMode == words::kModeTutorial &&
                      score->ports().Tutorial().Phase() == "Curve1";
  if (lesson) {
    Vec2 mid = (from + to) * 0.5f + Vec2{2.5f, 0.0f};
    mid.y = std::min(mid.y, -3.0f);
    gestures_->DragTo(mid, seconds).DragTo(to, seconds);
  } else if (rng.Chance(0.4f)) {
    Vec2 mid = (from + to) * 0.5f + Vec2{rng.Range(-1.5f, 1.5f), 0.0f};
    mid.y = std::min(mid.y, -3.0f);
    gestures_->DragTo(mid, seconds * 0.5f).DragTo(to, seconds * 0.5f);
  } else {
    gestures_->DragTo(to, seconds);
  }
  gestures_->Release();
}

bool AutoPlayer::SpecialReady() const {
  ScoreHandler* score = ScoreHandler::instance;
  return armSpecials && score && score->IsSpecialReady();
}

Vec2 AutoPlayer::InterceptPoint() const {
  // After its bounce the ball runs on along the line from the bend (or the launch) through the
  // bounce; meet it on that line a few steps behind the table.
  ScoreHandler* score = ScoreHandler::instance;
  Vec2 m = score->Path().mainContacti;
  Vec2 from = score->Path().currentCurvePoint.x == -100.0f ? score->Path().currentLaunchPoint
                                                           : score->Path().currentCurvePoint;
  Vec2 u = (m - from).Normalized();
  Vec2 p = m + u * 4.0f;
  if (u.y < -0.1f) p = m + u * ((-6.8f - m.y) / u.y);
  return Movement::FixEntryToPlayerArea(p, words::kYou);
}

void AutoPlayer::Update() {
  ScoreHandler* score = ScoreHandler::instance;
  Movement* me = score ? score->Nodes().yourMovementScript : nullptr;
  if (!score || !me || !gestures_ || !score->IsGameOn()) {
    plan_ = Plan::Idle;
    return;
  }
  Random& rng = random();
  bool turn = score->IsItMyTurn();
  bool inHand = score->IsBallInHand();
  // A new moment: the serve is ours, or the opponent has just struck.
  if (turn && inHand && score->IsBallShown() && score->Rally().ballResetDone &&
      plan_ != Plan::Serve) {
    plan_ = Plan::Serve;
    wait_ = rng.Range(0.2f, 0.9f);
    moved_ = swung_ = false;
  } else if (turn && !inHand && (!lastTurn_ || lastInHand_) && plan_ != Plan::Receive) {
    plan_ = Plan::Receive;
    wait_ = rng.Range(0.1f, 0.25f) + (1.0f - skill) * rng.Range(0.0f, 0.35f);
    moved_ = swung_ = false;
    float error = (1.0f - skill) * 4.5f;
    spot_ = InterceptPoint() + Vec2{rng.Range(-error, error), rng.Range(-error, error) * 0.5f};
    spot_ = Movement::FixEntryToPlayerArea(spot_, words::kYou);
  } else if (!turn) {
    if (plan_ != Plan::Idle) {
      plan_ = Plan::Idle;
      wait_ = rng.Range(0.3f, 0.8f);
      moved_ = false;
    }
  }
  lastTurn_ = turn;
  lastInHand_ = inHand;
  if (!gestures_->Done()) return;
  wait_ -= deltaTime();
  if (wait_ > 0.0f) return;

  Vec2 pos = me->Position();
  Vec2 ball = score->DrawnBallPosition();
  switch (plan_) {
    case Plan::Idle:
      // Back toward the middle while the opponent plays.
      if (!moved_) {
        moved_ = true;
        if (Vec2::Distance(pos, kReadySpot) > 1.5f) Tap(kReadySpot);
      }
      return;
    case Plan::Serve: {
      // Walk up behind the ball, then swipe from there.
      Vec2 behind = score->CarrierPosition() + Vec2{0.0f, -1.2f};
      if (!moved_) {
        moved_ = true;
        Tap(behind);
        return;
      }
      if (!swung_ && Vec2::Distance(pos, behind) < 0.4f) {
        swung_ = true;
        Swipe(behind, true);
      }
      return;
    }
    case Plan::Receive: {
      if (!moved_) {
        moved_ = true;
        Tap(spot_);
        return;
      }
      // The tutorial's ball waits for the swing: a swing that met nothing is tried again.
      if (swung_ && score->Setup().currentGameMode == words::kModeTutorial) {
        swung_ = false;
        wait_ = 0.6f;
        return;
      }
      if (swung_ || !score->HasHitMainContact()) return;
      // Swing as the ball comes into reach; a less skilled player swings a little off time.
      float early = 0.5f + (1.0f - skill) * rng.Range(-1.0f, 3.0f);
      if (SpecialReady()) {
        // A special is armed by holding the finger still: the finger goes down on the spot the
        // figure runs to as soon as the ball has bounced, and the swing follows the hold.
        swung_ = true;
        Swipe(spot_, false);
      } else if (Vec2::Distance(ball, pos) < me->Stats().range + early) {
        swung_ = true;
        Swipe(pos, false);
      }
      return;
    }
  }
}
