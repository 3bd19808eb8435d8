#pragma once

#include "common/Vec2.h"
#include "platform/engine/Component.h"

// The nine points of a rectangle a child can be pinned to.
enum class UiAnchor {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

// A node's rectangle in its parent's rectangle, as anchors and offsets: each anchor is a share of
// the parent's width and height (0 left or bottom, 1 right or top); where both anchors of an axis
// meet, the rectangle keeps its size on that axis, where they differ it stretches with the
// parent. The canvas's layout pass turns this into the node's place each frame, parents first,
// so screens adapt from tall phones to tablets without being built twice.
class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};  // the point of the rectangle that sits at the node, 0..1
  Vec2 position;           // the pivot's offset from the anchors' reference point, in units
  Vec2 size;               // added to the anchors' span (the whole size when they meet)

  // Pins a rectangle of a fixed size to one of the parent's nine points; the offset moves it
  // inward from an edge (a top-left offset of {48, -48} keeps it 48 units off both edges).
  UiRect& Place(UiAnchor anchor, Vec2 offset, Vec2 rectSize);
  // Fills the parent, less an inset on each side.
  UiRect& Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // A bar across the parent's whole width at a height share (0 bottom, 1 top), `height` units
  // high, moved by offsetY, with an inset at both ends.
  UiRect& FillWidth(float anchorY, float height, float offsetY = 0, float sideInset = 0);
  // A column down the parent's whole height at a width share (0 left, 1 right).
  UiRect& FillHeight(float anchorX, float width, float offsetX = 0, float endInset = 0);

  // The size the last layout gave the rectangle.
  Vec2 laidOutSize() const { return laidOut_; }
  // The rectangle's lower-left corner in the node's own units.
  Vec2 min() const { return {-pivot.x * laidOut_.x, -pivot.y * laidOut_.y}; }
  // The rectangle's upper-right corner in the node's own units.
  Vec2 max() const { return {(1 - pivot.x) * laidOut_.x, (1 - pivot.y) * laidOut_.y}; }
  // The rectangle's centre in the node's own units.
  Vec2 center() const { return {(0.5f - pivot.x) * laidOut_.x, (0.5f - pivot.y) * laidOut_.y}; }
  // True when a point of the node's own space lies on the rectangle.
  bool Contains(Vec2 local) const;

  // Lays the rectangle out in a parent rectangle (its size and pivot) and returns where the node
  // goes in its parent's space.
  Vec2 Layout(Vec2 parentSize, Vec2 parentPivot);

 private:
  Vec2 laidOut_;
};

// The rectangle of a node, or nullptr when it has none.
UiRect* RectOf(const Node* node);
