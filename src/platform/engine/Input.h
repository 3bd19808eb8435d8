#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Screen.h"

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

// The keys the interface reacts to: Back is Escape or the phone's back button; the rest edit a
// text field. Everything else a keyboard gives arrives as typed text.
enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End, Paste };

// A key press or a piece of typed text, in the order they came.
struct KeyOrText {
  bool isKey = false;
  Key key = Key::Back;
  std::string text;  // UTF-8, when not a key
};

// The touches of the current frame, built from the pointer events queued since the last frame.
// Mouse and touch screens both arrive here; so do scripted gestures in tests. Keys and typed text
// are queued the same way and seen for one frame.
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

  // Queues a key press; it is seen from the next frame.
  void PushKey(Key key);
  // Queues typed text (UTF-8); it is seen from the next frame.
  void PushText(std::string utf8);
  // The keys pressed this frame, in order.
  const std::vector<Key>& keys() const { return keys_; }
  // True when the key was pressed this frame.
  bool KeyPressed(Key key) const;
  // The text typed this frame (UTF-8).
  const std::string& typedText() const { return typed_; }
  // This frame's keys and typed text in the order they came (a text field needs the order).
  const std::vector<KeyOrText>& typing() const { return typing_; }
  // Asks the backend for typed text (a text field has the focus), with the field's place in
  // screen pixels (origin bottom-left) so an on-screen keyboard can keep it in view.
  void SetTextInputWanted(bool wanted, PixelRect field = {});
  // True while the interface wants typed text.
  bool textInputWanted() const { return textInputWanted_; }
  // Where the focused field lies on the screen.
  const PixelRect& textInputField() const { return textInputField_; }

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
  std::vector<KeyOrText> queuedTyping_;
  std::vector<KeyOrText> typing_;
  std::vector<Key> keys_;
  std::string typed_;
  bool textInputWanted_ = false;
  PixelRect textInputField_;
};
