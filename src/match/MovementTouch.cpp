// The local figure's touch: where the finger lands it runs, and the drag that follows is the
// shot gesture, drawn on the court and handed to the shot when the finger lifts.
#include <cmath>

#include "common/Mathf.h"
#include "common/Words.h"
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
      if (swipe_.touchDown) continue;  // a second finger does not start another gesture
      swipe_.touchDown = true;
      swipe_.touchFinger = t.fingerId;
      OnTouchStart(t.position);
      continue;
    }
    if (!swipe_.touchDown || t.fingerId != swipe_.touchFinger) continue;
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      OnTouchHeld(t.position);
    } else if (t.phase == TouchPhase::Ended) {
      swipe_.touchDown = false;
      OnTouchReleased(t.position);
    } else {  // cancelled: the gesture is dropped
      swipe_.touchDown = false;
      swipe_.properSwipe = false;
      if (nodes_.gestureLine) nodes_.gestureLine->SetEnabled(false);
      Sounds().StopSwipingSuper();
      swipe_.swipeDuration = 0.0f;
      shot_.shotType = "Normal";
    }
  }
  // Focus lost or the finger gone without an end: no gesture is left hanging.
  if (swipe_.touchDown && input.touchCount() == 0) swipe_.touchDown = false;
}

void Movement::OnTouchStart(Vec2 screenPos) {
  if (Ports().IsTouchOverUIObject(screenPos)) {
    swipe_.properSwipe = false;
    return;
  }
  // 1. A new gesture.
  swipe_.offset = 0.0f;
  swipe_.swipeLengthLongest = 0.0f;
  swipe_.swipeDuration = 0.0f;
  swipe_.side = "None";
  swipe_.upOrDown = "None";
  shot_.shotType = "Normal";
  swipe_.startedHittingAnim = false;
  swipe_.firstHeldFrame = true;
  if (nodes_.gestureLine) nodes_.gestureLine->SetEnabled(false);
  // 2. A special armed at the touch.
  if (shot_.specialActivationType == "SpecAcAuto" && scoreHandler && scoreHandler->IsSpecialReady())
    ArmSpecial(false);
  // 3. The touch on the court; the bend starts there.
  Vec2 p = FixEntryToPlayingBounds(TouchToCourt(screenPos));
  swipe_.swipeMostExtremeX = p.x;
  swipe_.swipeMostExtremeY = p.y;
  swipe_.swipeMostExtreme = p;
  // 4. Only the own half moves the figure and counts as a shot.
  if (p.y < 0) {
    motion_.yourTargetPos = FixEntryToPlayerArea(p, words::kYou);
    // The new target goes to the other device ("ShareMovement", mode 0).
    RallySync::ShareMovement(motion_.yourTargetPos, 0);
    stats_.movementSpeed = 3.45f;
    swipe_.properSwipe = true;
    if (nodes_.moveMarker &&
        Vec2::Distance(nodes_.moveMarker->localPosition, motion_.yourTargetPos) > 1.0f) {
      nodes_.moveMarker->localPosition = motion_.yourTargetPos;
      if (nodes_.moveMarkerAnimator) nodes_.moveMarkerAnimator->Play("MoveMarker");
    }
  } else {
    swipe_.properSwipe = false;
  }
  // 5.
  swipe_.swipeStart = p;
  if (scoreHandler && scoreHandler->IsSpecialReady())
    Sounds().PlayRequestedClip("swipingSuperReady", 0.5f);
}

void Movement::OnTouchHeld(Vec2 screenPos) {
  if (!swipe_.properSwipe || Ports().TutorialShotBlocker()) return;
  Vec2 c = FixEntryToPlayingBounds(TouchToCourt(screenPos));
  Vec2 fromStart = c - swipe_.swipeStart;
  float distance = fromStart.Magnitude();
  // 1.
  swipe_.swipeLengthLongest = std::max(swipe_.swipeLengthLongest, distance);
  // 2. Charging and arming the special by holding.
  ChargeSpecial(scoreHandler && scoreHandler->IsSpecialReady());
  // 3. The gesture's side and direction, once it has left its start.
  if (distance >= 1.0f) {
    if (swipe_.side == "None") {
      if (c.y < swipe_.swipeStart.y)
        swipe_.side = c.x > swipe_.swipeStart.x ? "Right" : "Left";
      else if (c.x > swipe_.swipeStart.x + 0.8f)
        swipe_.side = "Right";
      else if (c.x < swipe_.swipeStart.x - 0.8f)
        swipe_.side = "Left";
      else
        swipe_.side = c.x > 0 ? "Right" : "Left";
      swipe_.upOrDown = c.y < swipe_.swipeStart.y - 0.8f ? "Down" : "Up";
    }
    if (distance > 1.75f && nodes_.gestureLine) nodes_.gestureLine->SetEnabled(true);
    if (!swipe_.startedHittingAnim && !states_.celebrating) {
      swipe_.startedHittingAnim = true;
      SetHands(swipe_.side == "Left" ? looks_.leftSideHandState : looks_.rightSideHandState);
    }
  }
  // 4.
  if (!Ports().TutorialSpecialBlocker()) swipe_.swipeDuration += deltaTime();
  // 5. The bend follows the finger's widest point to the gesture's side.
  float bendX = swipe_.swipeMostExtreme.x;
  if (std::fabs(2.0f * c.x - swipe_.swipeStart.x) > std::fabs(bendX + c.x - swipe_.swipeStart.x)) {
    if ((swipe_.side == "Right" && c.x > bendX) || (swipe_.side == "Left" && c.x < bendX)) {
      swipe_.swipeMostExtremeX = c.x;
      if (swipe_.upOrDown == "Up") swipe_.swipeMostExtremeY = c.y;
    }
  }
  if (swipe_.upOrDown == "Down") swipe_.swipeMostExtremeY = std::min(swipe_.swipeMostExtremeY, c.y);
  // 6. The bend point stays on the own side of the net and within the court.
  swipe_.swipeMostExtreme = {mathf::Clamp(swipe_.swipeMostExtremeX, -5.5f, 5.5f),
                             std::min(swipe_.swipeMostExtremeY, -2.5f)};
  // 7. The drawn gesture.
  if (nodes_.gestureLine) {
    auto& pts = nodes_.gestureLine->points;
    pts.resize(static_cast<size_t>(kLrPoints));
    for (int i = 0; i < kLrPoints; ++i)
      pts[static_cast<size_t>(i)] = ScoreHandler::QuadraticCurve(
          swipe_.swipeStart, swipe_.swipeMostExtreme, c, 0.05f * static_cast<float>(i));
  }
}

void Movement::OnTouchReleased(Vec2 screenPos) {
  if (swipe_.properSwipe && !Ports().TutorialShotBlocker()) {
    if (nodes_.gestureLine) nodes_.gestureLine->SetEnabled(false);
    Vec2 raw = TouchToCourt(screenPos);
    swipe_.swipeEnd = FixEntryToPlayingBounds(raw);
    if (swipe_.swipeLengthLongest > 1.0f) {
      ShotAttempt(raw);
    } else if (!states_.celebrating) {
      SetHands(0);
    }
  }
  // Whatever happened, the gesture is over; the charged swipe falls silent.
  Sounds().StopSwipingSuper();
  ScoreHandler* score = scoreHandler;
  if (score && score->IsSpecialReady() && score->Nodes().specialBarAnimator)
    score->Nodes().specialBarAnimator->SetInteger("State", 1);
  swipe_.swipeDuration = 0.0f;
  shot_.shotType = "Normal";
}
