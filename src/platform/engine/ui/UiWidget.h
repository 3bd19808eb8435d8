#pragma once

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/UiPointer.h"

class UiCanvas;
class UiRect;

// Something of the interface that touches land on. Its click zone is its node's rectangle (at
// least the smallest touch target, around its centre), recorded by the canvas in draw order; the
// canvas then hands it the finger's press, release, click and, when it takes drags, the drag. A
// plain widget takes touches and does nothing with them: it blocks what lies under it (a panel,
// a pop-up's dimmed back).
class UiWidget : public Behaviour {
 public:
  bool interactable = true;   // false: still blocks touches, reacts to none
  bool blocksTouches = true;  // false: records no click zone (touches pass through)
  float minTarget = -1.0f;    // smallest touch target side in units; below zero the canvas's

  // A finger went down on the widget.
  virtual void OnPointerDown(const UiPointer& /*pointer*/) {}
  // The finger that went down on the widget was lifted (inside: over the widget) or taken by a
  // drag or lost (inside false).
  virtual void OnPointerUp(const UiPointer& /*pointer*/, bool /*inside*/) {}
  // The finger went down and up on the widget without dragging.
  virtual void OnClick(const UiPointer& /*pointer*/) {}
  // Whether the widget takes a drag that started on it or below it, given the finger's movement
  // so far (a list takes vertical drags, the pager horizontal ones).
  virtual bool AcceptsDrag(Vec2 /*movement*/) const { return false; }
  // A drag taken by the widget begins, moves and ends.
  virtual void OnDragBegin(const UiPointer& /*pointer*/) {}
  virtual void OnDrag(const UiPointer& /*pointer*/) {}
  virtual void OnDragEnd(const UiPointer& /*pointer*/) {}

  // The canvas the widget lies on, or nullptr when it is not under one.
  UiCanvas* canvas() const;
  // The node's rectangle, or nullptr.
  UiRect* rect() const;
  // The rectangle's laid-out size.
  Vec2 Size() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable UiCanvas* canvas_ = nullptr;
};
