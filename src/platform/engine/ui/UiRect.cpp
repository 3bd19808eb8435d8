/*
 * Turns anchors, offsets and a pivot into a size and a place in the parent. Place and the Fill
 * methods only write the public fields; Layout reads them, stores the size in laidOut_ and returns
 * the node's position. Contains and the corner getters use laidOut_, so they need a Layout first.
 */
#include "platform/engine/ui/UiRect.h"

#include "platform/engine/Node.h"

namespace {
Vec2 AnchorPoint(UiAnchor anchor) {
  switch (anchor) {
    case UiAnchor::TopLeft:
      return {0, 1};
    case UiAnchor::Top:
      return {0.5f, 1};
    case UiAnchor::TopRight:
      return {1, 1};
    case UiAnchor::Left:
      return {0, 0.5f};
    case UiAnchor::Center:
      return {0.5f, 0.5f};
    case UiAnchor::Right:
      return {1, 0.5f};
    case UiAnchor::BottomLeft:
      return {0, 0};
    case UiAnchor::Bottom:
      return {0.5f, 0};
    case UiAnchor::BottomRight:
      return {1, 0};
  }
  return {0.5f, 0.5f};
}
}  // namespace

UiRect& UiRect::Place(UiAnchor anchor, Vec2 offset, Vec2 rectSize) {
  Vec2 at = AnchorPoint(anchor);
  anchorMin = anchorMax = pivot = at;
  position = offset;
  size = rectSize;
  return *this;
}

UiRect& UiRect::Fill(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  size = {-(left + right), -(bottom + top)};
  // Fill(10, 0, 30, 0) in a parent 200 wide: size -40 gives 160, and position -10 makes it span 10
  // to 170.
  position = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  return *this;
}

UiRect& UiRect::FillWidth(float anchorY, float height, float offsetY, float sideInset) {
  anchorMin = {0, anchorY};
  anchorMax = {1, anchorY};
  // The pivot follows the anchor, so a bar at 1 hangs below the top edge and one at 0 stands on
  // the bottom.
  pivot = {0.5f, anchorY};
  size = {-2 * sideInset, height};
  position = {0, offsetY};
  return *this;
}

UiRect& UiRect::FillHeight(float anchorX, float width, float offsetX, float endInset) {
  anchorMin = {anchorX, 0};
  anchorMax = {anchorX, 1};
  pivot = {anchorX, 0.5f};
  size = {width, -2 * endInset};
  position = {offsetX, 0};
  return *this;
}

bool UiRect::Contains(Vec2 local) const {
  Vec2 lo = min(), hi = max();
  return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

Vec2 UiRect::Layout(Vec2 parentSize, Vec2 parentPivot) {
  Vec2 parentMin{-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
  Vec2 lo{parentMin.x + anchorMin.x * parentSize.x, parentMin.y + anchorMin.y * parentSize.y};
  Vec2 hi{parentMin.x + anchorMax.x * parentSize.x, parentMin.y + anchorMax.y * parentSize.y};
  laidOut_ = {hi.x - lo.x + size.x, hi.y - lo.y + size.y};
  // Insets larger than the parent would give a negative size; zero keeps min() from passing max().
  if (laidOut_.x < 0) laidOut_.x = 0;
  if (laidOut_.y < 0) laidOut_.y = 0;
  Vec2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
  return reference + position;
}

UiRect* RectOf(const Node* node) {
  return node ? node->GetComponent<UiRect>() : nullptr;
}
