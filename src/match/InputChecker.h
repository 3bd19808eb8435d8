#pragma once

#include "common/Vec2.h"
#include "platform/engine/Component.h"

class DragReceiver;

// A drag listener on an element inside a scrolling menu section: it hands drag start, drag and
// drag end on to the scroll menu two levels above it, so a drag that starts on a card still
// scrolls the section. It is not used on the court.
class InputChecker : public Component {
 public:
  // A drag started on this element.
  void OnBeginDrag(Vec2 screenPos);
  // The drag moved.
  void OnDrag(Vec2 screenPos);
  // The drag ended.
  void OnEndDrag(Vec2 screenPos);

 private:
  DragReceiver* Target() const;
};
