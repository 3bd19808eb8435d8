#pragma once

class UiRect;

// A part of the interface that follows its node's rectangle (a panel's picture, a text that
// fits its box): the canvas's layout pass tells it the rectangle, before the node's children are
// laid out.
class UiLayoutListener {
 public:
  virtual ~UiLayoutListener() = default;
  // Called by every layout pass with the node's laid-out rectangle.
  virtual void OnLayout(const UiRect& rect) = 0;
};
