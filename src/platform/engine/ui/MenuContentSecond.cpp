/*
 * Derives a page's scale, alpha and content visibility from its distance to the middle.
 */
#include "platform/engine/ui/MenuContentSecond.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"

void MenuContentSecond::Update() {
  if (dontScale || !menu || menu->sectionWidth <= 0) return;
  // With sections 1000 wide, a page at 1000 under a parent at −500 gives v 0.5, scale 0.9 and
  // alpha 0.5.
  float v = 1.0f - std::fabs(UiX(node()) + UiX(node()->parent())) / menu->sectionWidth;
  float scale = std::max(1.0f - 0.2f * (1.0f - v), 0.8f);
  node()->localScale = {scale, scale};
  alpha_ = std::clamp(v, 0.0f, 1.0f);
  SetUiAlpha(node(), alpha_);
  Node* shown = content;
  if (!shown && !node()->children().empty()) shown = node()->children().front().get();
  if (shown) shown->SetActive(alpha_ > kShownAlpha);
}
