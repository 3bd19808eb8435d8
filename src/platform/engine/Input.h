#pragma once

#include <deque>
#include <vector>

#include "common/Vec2.h"

// Where a finger is in its contact with the screen.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin bottom-left, y up.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the last frame
};

// What a backend (window, test script) reports about a pointer.
enum class PointerAction { Down, Move, Up, Cancel };

// The touches of the current frame, built from the pointer events queued since the last frame.
// Mouse and touch screens both arrive here; so do scripted gestures in tests.
class Input {
 public:
  // Queues a pointer event from a backend or a script; it is seen from the next frame.
  void PushPointer(int fingerId, PointerAction action, Vec2 screenPosition);
  // Builds this frame's touches from the queued events (called by the world once per frame).
  void BeginFrame();
  // This frame's touches.
  const std::vector<Touch>& touches() const { return touches_; }
  // Number of touches this frame.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at an index of this frame's list.
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  // Forgets every finger and queued event (app focus lost, scene change).
  void Reset();

  bool multiTouchEnabled = true;  // off: only the first finger down is reported

 private:
  struct Finger {
    int id = 0;
    Vec2 position;
    Vec2 lastReported;
    bool beganPending = false;  // went down since the last frame
    bool endPending = false;    // lifted; reported once after its Began frame
    bool canceled = false;
    bool endReported = false;  // its Ended (or Canceled) frame has been reported
  };
  struct Event {
    int fingerId;
    PointerAction action;
    Vec2 position;
  };
  Finger* FindFinger(int id);

  std::deque<Event> queue_;
  std::deque<Event> later_;  // contacts held for the next frame, reused to avoid allocation
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
};
