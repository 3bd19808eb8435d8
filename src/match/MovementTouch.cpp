// The local figure's touch: where the finger lands it runs, and the drag that follows is the
// shot gesture, drawn on the court and handed to the shot when the finger lifts.
#include <cmath>

#include "common/Mathf.h"
#include "common/Words.h"
#include "game/TutorialHooks.h"
#include "match/Movement.h"
#include "match/RallySync.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

Vec2 Movement::TouchToCourt(Vec2 screenPos) const {
  return world()->ScreenToCourt(screenPos);
}

void Movement::ReadTouches() {
  const Input& input = world()->input();
  for (const Touch& t : input.touches()) {
    if (t.phase == TouchPhase::Began) {
      if (touchDown_) continue;  // a second finger does not start another gesture
      touchDown_ = true;
      touchFinger_ = t.fingerId;
      OnTouchStart(t.position);
      continue;
    }
    if (!touchDown_ || t.fingerId != touchFinger_) continue;
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      OnTouchHeld(t.position);
    } else if (t.phase == TouchPhase::Ended) {
      touchDown_ = false;
      OnTouchReleased(t.position);
    } else {  // cancelled: the gesture is dropped
      touchDown_ = false;
      properSwipe = false;
      if (gestureLine) gestureLine->SetEnabled(false);
      Sounds().StopSwipingSuper();
      swipeDuration = 0.0f;
      shotType = "Normal";
    }
  }
  // Focus lost or the finger gone without an end: no gesture is left hanging.
  if (touchDown_ && input.touchCount() == 0) touchDown_ = false;
}

void Movement::OnTouchStart(Vec2 screenPos) {
  if (Ports().IsTouchOverUIObject(screenPos)) {
    properSwipe = false;
    return;
  }
  // 1. A new gesture.
  startedBuildingSpecial = false;
  offset = 0.0f;
  swipeLengthLongest = 0.0f;
  swipeDuration = 0.0f;
  side = "None";
  upOrDown = "None";
  shotType = "Normal";
  startedHittingAnim = false;
  firstHeldFrame_ = true;
  if (gestureLine) gestureLine->SetEnabled(false);
  // 2. A special armed at the touch.
  if (specialActivationType == "SpecAcAuto" && scoreHandler && scoreHandler->IsSpecialReady())
    ArmSpecial(false);
  // 3. The touch on the court; the bend starts there.
  Vec2 p = FixEntryToPlayingBounds(TouchToCourt(screenPos));
  swipeMostExtremeX = p.x;
  swipeMostExtremeY = p.y;
  swipeMostExtreme = p;
  // 4. Only the own half moves the figure and counts as a shot.
  if (p.y < 0) {
    yourTargetPos = FixEntryToPlayerArea(p, words::kYou);
    // The new target goes to the other device ("ShareMovement", mode 0).
    RallySync::ShareMovement(yourTargetPos, 0);
    movementSpeed = 3.45f;
    properSwipe = true;
    if (moveMarker && Vec2::Distance(moveMarker->localPosition, yourTargetPos) > 1.0f) {
      moveMarker->localPosition = yourTargetPos;
      if (moveMarkerAnimator) moveMarkerAnimator->Play("MoveMarker");
    }
  } else {
    properSwipe = false;
  }
  // 5.
  swipeStart = p;
  if (scoreHandler && scoreHandler->IsSpecialReady())
    Sounds().PlayRequestedClip("swipingSuperReady", 0.5f);
}

void Movement::OnTouchHeld(Vec2 screenPos) {
  if (!properSwipe || Ports().Tutorial().ShotBlocker()) return;
  Vec2 c = FixEntryToPlayingBounds(TouchToCourt(screenPos));
  Vec2 fromStart = c - swipeStart;
  float distance = fromStart.Magnitude();
  // 1.
  swipeLengthLongest = std::max(swipeLengthLongest, distance);
  // 2. Charging and arming the special by holding.
  ChargeSpecial(scoreHandler && scoreHandler->IsSpecialReady());
  // 3. The gesture's side and direction, once it has left its start.
  if (distance >= 1.0f) {
    if (side == "None") {
      if (c.y < swipeStart.y)
        side = c.x > swipeStart.x ? "Right" : "Left";
      else if (c.x > swipeStart.x + 0.8f)
        side = "Right";
      else if (c.x < swipeStart.x - 0.8f)
        side = "Left";
      else
        side = c.x > 0 ? "Right" : "Left";
      upOrDown = c.y < swipeStart.y - 0.8f ? "Down" : "Up";
    }
    if (distance > 1.75f && gestureLine) gestureLine->SetEnabled(true);
    if (!startedHittingAnim && !celebrating) {
      startedHittingAnim = true;
      SetHands(side == "Left" ? leftSideHandState : rightSideHandState);
    }
  }
  // 4.
  if (!Ports().Tutorial().SpecialBlocker()) swipeDuration += deltaTime();
  // 5. The bend follows the finger's widest point to the gesture's side.
  float bendX = swipeMostExtreme.x;
  if (std::fabs(2.0f * c.x - swipeStart.x) > std::fabs(bendX + c.x - swipeStart.x)) {
    if ((side == "Right" && c.x > bendX) || (side == "Left" && c.x < bendX)) {
      swipeMostExtremeX = c.x;
      if (upOrDown == "Up") swipeMostExtremeY = c.y;
    }
  }
  if (upOrDown == "Down") swipeMostExtremeY = std::min(swipeMostExtremeY, c.y);
  // 6. The bend point stays on the own side of the net and within the court.
  swipeMostExtreme = {mathf::Clamp(swipeMostExtremeX, -5.5f, 5.5f),
                      std::min(swipeMostExtremeY, -2.5f)};
  // 7. The drawn gesture.
  if (gestureLine) {
    auto& pts = gestureLine->points;
    pts.resize(static_cast<size_t>(lrPoints));
    for (int i = 0; i < lrPoints; ++i)
      pts[static_cast<size_t>(i)] = ScoreHandler::QuadraticCurve(swipeStart, swipeMostExtreme, c,
                                                                 0.05f * static_cast<float>(i));
  }
}

void Movement::OnTouchReleased(Vec2 screenPos) {
  if (properSwipe && !Ports().Tutorial().ShotBlocker()) {
    if (gestureLine) gestureLine->SetEnabled(false);
    Vec2 raw = TouchToCourt(screenPos);
    swipeEnd = FixEntryToPlayingBounds(raw);
    if (swipeLengthLongest > 1.0f) {
      ShotAttempt(raw);
    } else if (!celebrating) {
      SetHands(0);
    }
  }
  // Whatever happened, the gesture is over; the charged swipe falls silent.
  Sounds().StopSwipingSuper();
  ScoreHandler* score = scoreHandler;
  if (score && score->IsSpecialReady() && score->specialBarAnimator)
    score->specialBarAnimator->SetInteger("State", 1);
  swipeDuration = 0.0f;
  shotType = "Normal";
}
