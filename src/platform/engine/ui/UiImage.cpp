/*
 * Sizes the node's sprite on each layout pass, stretched or shape kept, and centres it through the
 * sprite's pivot.
 */
#include "platform/engine/ui/UiImage.h"

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiRect.h"

Sprite* UiImage::sprite() const {
  return node()->GetComponent<Sprite>();
}

void UiImage::OnLayout(const UiRect& rect) {
  Sprite* s = sprite();
  if (!s) return;
  Vec2 box = rect.laidOutSize();
  Vec2 drawn = box;
  if (aspect > 0 && box.x > 0 && box.y > 0) {
    if (box.x / box.y > aspect) {
      drawn = {box.y * aspect, box.y};
    } else {
      drawn = {box.x, box.x / aspect};
    }
  }
  // Centred in the rectangle, whatever the rectangle's pivot.
  Vec2 middle = rect.center();
  s->size = drawn;
  // Example: rectangle pivot 0, box 100, drawn 50. The middle is 50, the pivot becomes -0.5 and
  // the picture spans 25 to 75.
  s->pivot = {drawn.x > 0 ? 0.5f - middle.x / drawn.x : 0.5f,
              drawn.y > 0 ? 0.5f - middle.y / drawn.y : 0.5f};
}
