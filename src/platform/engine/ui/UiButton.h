#pragma once

#include "platform/engine/Signal.h"
#include "platform/engine/ui/UiWidget.h"

class Node;
class UiRect;

// A button with the menus' press feedback: its shown scale eases toward a wanted scale at
// 15 × the frame's time each frame; pressing wants 0.89, releasing wants 1.03 for 0.1 s and then
// 1, and a button shown again starts at wanted scale 1. The scale applies to its body (the
// pictures), not its click zone. While pressed in, the face sinks over the darker bottom edge.
// A finger that goes down and up on the button clicks it.
class UiButton : public UiWidget {
 public:
  static constexpr float kPressedScale = 0.89f;
  static constexpr float kReleasedScale = 1.03f;
  static constexpr float kReleaseSeconds = 0.1f;
  static constexpr float kEaseRate = 15.0f;

  Node* body = nullptr;    // what the scale applies to (the node itself when none)
  UiRect* face = nullptr;  // the face that sinks over the edge while pressed
  float edgeDepth = 0.0f;  // the bottom edge's height under the face, in units

  Signal<> clicked;

  // The scale shown now and the one it eases toward.
  float shownScale() const { return shownScale_; }
  float wantedScale() const { return wantedScale_; }

  void OnPointerDown(const UiPointer& pointer) override;
  void OnPointerUp(const UiPointer& pointer, bool inside) override;
  void OnClick(const UiPointer& pointer) override;
  void OnEnable() override;
  void Update() override;

 private:
  void ApplyScale();

  float shownScale_ = 1.0f;
  float wantedScale_ = 1.0f;
  double releaseEnds_ = -1.0;  // when the release's overshoot gives way to 1
};
