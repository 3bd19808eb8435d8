#pragma once

#include "common/Vec2.h"

// Something that takes a drag gesture: the menu's scrolling sections. Positions are screen
// pixels.
class DragReceiver {
 public:
  virtual ~DragReceiver() = default;
  // The finger started dragging.
  virtual void OnBeginDrag(Vec2 screenPos) = 0;
  // The finger moved while dragging.
  virtual void OnDrag(Vec2 screenPos) = 0;
  // The finger lifted.
  virtual void OnEndDrag(Vec2 screenPos) = 0;
};
