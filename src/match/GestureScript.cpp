/*
 * Queues finger steps and plays them back from the front, at most one step per frame. The builder
 * calls only append, so they can be chained and added to while playing. Update keeps the finger's
 * last court position, which is where the next drag starts and where a release happens.
 */
#include "match/GestureScript.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"

GestureScript& GestureScript::Press(Vec2 court) {
  steps_.push_back({Step::Kind::Down, court, 0.0f});
  return *this;
}

GestureScript& GestureScript::DragTo(Vec2 court, float seconds) {
  steps_.push_back({Step::Kind::Drag, court, seconds});
  return *this;
}

GestureScript& GestureScript::Hold(float seconds) {
  steps_.push_back({Step::Kind::Hold, {}, seconds});
  return *this;
}

GestureScript& GestureScript::Release() {
  steps_.push_back({Step::Kind::Up, {}, 0.0f});
  return *this;
}

void GestureScript::Push(int action, Vec2 court) {
  // Steps are kept in court units and converted only when sent, so the view at that moment decides
  // the pixel.
  Vec2 screen = world()->CourtToScreen(court);
  if (sink)
    sink(fingerId, static_cast<PointerAction>(action), screen);
  else
    world()->input().PushPointer(fingerId, static_cast<PointerAction>(action), screen);
}

void GestureScript::Update() {
  if (steps_.empty()) return;
  Step& step = steps_.front();
  switch (step.kind) {
    case Step::Kind::Down:
      position_ = step.to;
      Push(static_cast<int>(PointerAction::Down), position_);
      steps_.pop_front();
      return;
    case Step::Kind::Up:
      Push(static_cast<int>(PointerAction::Up), position_);
      steps_.pop_front();
      return;
    case Step::Kind::Drag: {
      // The start point is taken when the drag reaches the front, not when it was queued, because
      // earlier steps may still move the finger.
      if (!stepStarted_) {
        stepStarted_ = true;
        dragFrom_ = position_;
        elapsed_ = 0.0f;
      }
      elapsed_ += deltaTime();
      // A drag of zero seconds jumps to its end in one frame. Halfway from y = -7 to y = 2 gives
      // -2.5.
      float t = step.seconds > 0 ? std::min(elapsed_ / step.seconds, 1.0f) : 1.0f;
      position_ = dragFrom_ + (step.to - dragFrom_) * t;
      Push(static_cast<int>(PointerAction::Move), position_);
      if (t >= 1.0f) {
        stepStarted_ = false;
        steps_.pop_front();
      }
      return;
    }
    case Step::Kind::Hold:
      if (!stepStarted_) {
        stepStarted_ = true;
        elapsed_ = 0.0f;
      }
      elapsed_ += deltaTime();
      // Time beyond the hold is dropped, not carried into the next step.
      if (elapsed_ >= step.seconds) {
        stepStarted_ = false;
        steps_.pop_front();
      }
      return;
  }
}
