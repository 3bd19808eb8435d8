#pragma once

#include <deque>
#include <functional>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Input.h"

// Plays a finger on the screen from a script: touch at a court point, drag along points over
// time, hold, release. The touches go through the same input path as the window's, one pointer
// event per frame, so the game cannot tell them from a player's. Used by tests and the headless
// runner.
//   gestures->Press({0, -7}).DragTo({0.5f, 2}, 0.2f).Release();
class GestureScript : public Behaviour {
 public:
  // Puts a finger down at a court point.
  GestureScript& Press(Vec2 court);
  // Moves the finger in a straight line to a court point over some seconds.
  GestureScript& DragTo(Vec2 court, float seconds);
  // Keeps the finger still for some seconds.
  GestureScript& Hold(float seconds);
  // Lifts the finger where it is.
  GestureScript& Release();
  // True when every step has been played.
  bool Done() const { return steps_.empty(); }
  // Drops the steps not yet played.
  void Clear() { steps_.clear(); }

  int fingerId = 0;
  // Where the finger's events go (screen pixels, origin bottom-left): the world's input when
  // unset; a window test sends them as the window's own mouse events instead.
  std::function<void(int fingerId, PointerAction action, Vec2 screenPosition)> sink;

  void Update() override;

 private:
  struct Step {
    enum class Kind { Down, Drag, Hold, Up } kind;
    Vec2 to;
    float seconds = 0.0f;
  };
  void Push(int action, Vec2 court);

  std::deque<Step> steps_;
  Vec2 position_;
  Vec2 dragFrom_;
  float elapsed_ = 0.0f;
  bool stepStarted_ = false;
};
