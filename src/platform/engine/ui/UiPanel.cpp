/*
 * Grows the node's sprite past its rectangle by the four outsets.
 */
#include "platform/engine/ui/UiPanel.h"

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiRect.h"

Sprite* UiPanel::sprite() const {
  return node()->GetComponent<Sprite>();
}

void UiPanel::OnLayout(const UiRect& rect) {
  Sprite* s = sprite();
  if (!s) return;
  Vec2 box = rect.laidOutSize();
  Vec2 drawn{box.x + outsetLeft + outsetRight, box.y + outsetBottom + outsetTop};
  s->size = drawn;
  // Box 100, pivot 0.5, outsets 10 and 30: 140 is drawn with pivot 60/140, keeping the body on the
  // rectangle.
  s->pivot = {drawn.x > 0 ? (outsetLeft + rect.pivot.x * box.x) / drawn.x : 0.5f,
              drawn.y > 0 ? (outsetBottom + rect.pivot.y * box.y) / drawn.y : 0.5f};
}
