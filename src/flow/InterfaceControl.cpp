/*
 * Turns a layout point into node space and tests it against the pivoted rectangle, edges included:
 * size 100 with pivot 0.5 spans -50 to 50.
 */
#include "flow/InterfaceControl.h"

#include "platform/engine/Node.h"

bool InterfaceControl::Contains(Vec2 layoutPoint) const {
  if (!node()) return false;
  Vec2 local = node()->InverseTransformPoint(layoutPoint);
  float left = -pivot.x * size.x;
  float bottom = -pivot.y * size.y;
  return local.x >= left && local.x <= left + size.x && local.y >= bottom &&
         local.y <= bottom + size.y;
}
