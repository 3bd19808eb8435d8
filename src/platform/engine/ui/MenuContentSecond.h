#pragma once

#include "platform/engine/Behaviour.h"

class Node;
class ScrollMenuSimplified;

// Fades and shrinks a pager's page by its distance from the middle: every frame (unless
// dontScale) v = 1 − |page x + parent x| / section width, the scale is max(1 − 0.2 (1 − v), 0.8),
// the alpha is v, and the page's content is shown only while that alpha is above 0.04.
class MenuContentSecond : public Behaviour {
 public:
  static constexpr float kShownAlpha = 0.04f;

  ScrollMenuSimplified* menu = nullptr;
  Node* content = nullptr;  // the page's content; its first child when none is set
  bool dontScale = false;

  // The alpha computed last frame.
  float alpha() const { return alpha_; }

  void Update() override;

 private:
  float alpha_ = 1.0f;
};
