/*
 * Turns queued pointer and typing events into one frame's snapshot of touches, keys and text. The
 * Push methods only append; BeginFrame takes the queues over and rebuilds the lists that callers
 * read, which then hold until its next call or a Reset. Each contact is carried across frames in
 * fingers_, so a quick tap can be spread over two.
 */
#include "platform/engine/Input.h"

#include <algorithm>

void Input::PushPointer(int fingerId, PointerAction action, Vec2 screenPosition) {
  queue_.push_back({fingerId, action, screenPosition});
}

Input::Finger* Input::FindFinger(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void Input::PushKey(Key key) {
  queuedTyping_.push_back({true, key, {}});
}

void Input::PushText(std::string utf8) {
  if (!utf8.empty()) queuedTyping_.push_back({false, Key::Back, std::move(utf8)});
}

bool Input::KeyPressed(Key key) const {
  for (Key k : keys_)
    if (k == key) return true;
  return false;
}

void Input::SetTextInputWanted(bool wanted, PixelRect field) {
  textInputWanted_ = wanted;
  textInputField_ = wanted ? field : PixelRect{};
}

void Input::BeginFrame() {
  typing_.swap(queuedTyping_);
  // The swap left last frame's entries here; clearing drops them but keeps the storage for reuse.
  queuedTyping_.clear();
  keys_.clear();
  typed_.clear();
  for (const KeyOrText& k : typing_) {
    if (k.isKey) {
      keys_.push_back(k.key);
    } else {
      typed_ += k.text;
    }
  }
  touches_.clear();
  // Fingers that ended last frame are gone now.
  std::erase_if(fingers_, [](const Finger& f) { return f.endReported; });

  // Apply queued events. A finger that goes down and up within one frame reports Began now and
  // Ended next frame, so no tap is lost.
  later_.clear();
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    Finger* finger = FindFinger(e.fingerId);
    switch (e.action) {
      case PointerAction::Down:
        if (finger && (finger->beganPending || finger->endPending)) {
          later_.push_back(e);  // a new contact of a finger still being reported: next frame
          break;
        }
        if (!finger) {
          // An ignored finger gets no entry, so its later Move and Up are dropped too.
          if (!multiTouchEnabled && !fingers_.empty()) break;
          fingers_.push_back({e.fingerId, e.position, e.position, true, false, false, false});
        }
        break;
      case PointerAction::Move:
        // Several moves in one frame collapse into the last position.
        if (finger && !finger->endPending) finger->position = e.position;
        break;
      case PointerAction::Up:
      case PointerAction::Cancel:
        if (finger && !finger->endPending) {
          finger->position = e.position;
          finger->endPending = true;
          finger->canceled = e.action == PointerAction::Cancel;
        }
        break;
    }
  }
  // The queue is empty by now, so later_ ends up empty and the held contacts open the next frame.
  queue_.swap(later_);

  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.position - f.lastReported;
    if (f.beganPending) {
      t.phase = TouchPhase::Began;
      // Movement made before the first report is folded into the start position.
      t.deltaPosition = {};
      f.beganPending = false;
    } else if (f.endPending) {
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      f.endReported = true;
    } else {
      t.phase = t.deltaPosition.SqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    // The next delta starts here: going from (100, 200) to (103, 200) gives (3, 0) and Moved, no
    // change gives Stationary.
    f.lastReported = f.position;
    touches_.push_back(t);
  }
}

// Held fingers vanish without an Ended touch, and their later Move or Up is ignored until a new
// Down. The text input request is kept.
void Input::Reset() {
  queue_.clear();
  fingers_.clear();
  touches_.clear();
  queuedTyping_.clear();
  typing_.clear();
  keys_.clear();
  typed_.clear();
}
