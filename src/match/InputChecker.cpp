/*
 * Forwards drag events to the receiver on the grandparent node. The receiver is looked up afresh
 * for each event, so nothing is cached if the element moves to another parent.
 */
#include "match/InputChecker.h"

#include "match/DragReceiver.h"
#include "platform/engine/Node.h"

DragReceiver* InputChecker::Target() const {
  Node* parent = node() ? node()->parent() : nullptr;
  Node* menu = parent ? parent->parent() : nullptr;
  if (!menu) return nullptr;
  // The first component that implements DragReceiver wins. With no grandparent or no receiver, the
  // drag is dropped silently.
  for (const auto& component : menu->components())
    if (auto* receiver = dynamic_cast<DragReceiver*>(component.get())) return receiver;
  return nullptr;
}

void InputChecker::OnBeginDrag(Vec2 screenPos) {
  if (DragReceiver* target = Target()) target->OnBeginDrag(screenPos);
}

void InputChecker::OnDrag(Vec2 screenPos) {
  if (DragReceiver* target = Target()) target->OnDrag(screenPos);
}

void InputChecker::OnEndDrag(Vec2 screenPos) {
  if (DragReceiver* target = Target()) target->OnEndDrag(screenPos);
}
