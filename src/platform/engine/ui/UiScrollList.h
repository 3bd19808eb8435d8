#pragma once

#include <string>

#include "platform/engine/ui/UiLayoutListener.h"
#include "platform/engine/ui/UiWidget.h"

class Node;

// A vertical list of rows in a window: a finger drags it (past its ends it stretches and springs
// back), a flick keeps it gliding and slowing, nothing is drawn outside the window (a clip
// rectangle the renderer honours), and the rows out of view are switched off, so a long list
// costs what its visible rows cost. Rows are the children of content(), stacked from the top
// with their own heights.
class UiScrollList : public UiWidget, public UiLayoutListener {
 public:
  float spacing = 24.0f;            // units between rows
  float paddingTop = 24.0f;         // above the first row
  float paddingBottom = 24.0f;      // below the last row
  float sideInset = 0.0f;           // rows' inset from the window's sides
  float decelerationRate = 0.135f;  // share of a glide's speed kept after one second
  float elasticity = 0.1f;          // seconds a stretched list takes to spring back
  float cullMargin = 0.0f;          // units beyond the window still kept on

  // The node the rows hang under.
  Node* content() const { return content_; }
  // Adds a row of a height at the end and returns its node.
  Node* AddRow(std::string name, float height);
  // How far the list is scrolled: 0 shows the top, maxOffset() the bottom.
  float offset() const { return offset_; }
  // Scrolls to an offset at once (kept within the ends), stopping any glide.
  void ScrollTo(float offset);
  // The height of all rows with the paddings, and the furthest offset.
  float contentHeight() const { return contentHeight_; }
  float maxOffset() const;
  // The window's height.
  float viewHeight() const { return viewHeight_; }
  // The glide's speed in units a second.
  float velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  // Rows switched on by the last layout.
  int visibleRows() const { return visibleRows_; }

  void Awake() override;
  void Update() override;
  bool AcceptsDrag(Vec2 movement) const override;
  void OnDragBegin(const UiPointer& pointer) override;
  void OnDrag(const UiPointer& pointer) override;
  void OnDragEnd(const UiPointer& pointer) override;
  void OnLayout(const UiRect& rect) override;

 private:
  Node* content_ = nullptr;
  float offset_ = 0.0f;
  float velocity_ = 0.0f;
  float springVelocity_ = 0.0f;
  float previousOffset_ = 0.0f;
  bool dragging_ = false;
  float dragStartOffset_ = 0.0f;
  float dragStartY_ = 0.0f;
  float contentHeight_ = 0.0f;
  float viewHeight_ = 0.0f;
  int visibleRows_ = 0;
};
