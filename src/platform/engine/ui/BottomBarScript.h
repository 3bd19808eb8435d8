#pragma once

#include "platform/engine/ui/UiWidget.h"

class Node;
class ScrollMenuSimplified;

// One tab of the menu's bottom bar. Every frame its closeness c to the bar's reference point (the
// marker under the current tab) is 1 − |tab x − reference x| / 150, kept within 0..1: the
// darkener's alpha is 0.3 c, the highlight's 0.9 c, the symbol rises by 15 c with alpha
// 0.7 + 0.3 c, and the label sits at y = −20 − 20 c, scaled by c. Pressing it pages the menu there.
class BottomBarScript : public UiWidget {
 public:
  static constexpr float kReach = 150.0f;

  ScrollMenuSimplified* pager = nullptr;
  Node* darkener = nullptr;
  Node* highlight = nullptr;
  Node* symbol = nullptr;
  Node* label = nullptr;
  Node* reference = nullptr;  // the point it is close to; the pager's marker when none
  float symbolRestY = 0.0f;   // the symbol's height at closeness 0

  // Pages the menu to this tab's section.
  void PressThisTab();
  // The closeness computed last frame.
  float closeness() const { return closeness_; }

  void OnClick(const UiPointer& pointer) override;
  void Update() override;

 private:
  float closeness_ = 0.0f;
};
