/*
 * Keeps a badge's text, visibility and pop in step: the setters start a timer, and Update turns it
 * into the node's scale.
 */
#include "platform/engine/ui/UiBadge.h"

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiLabel.h"

void UiBadge::SetCount(int count) {
  // Compared before count_ is overwritten, so setting the same or a smaller count starts no pop.
  bool grew = count > count_;
  count_ = count > 0 ? count : 0;
  if (label) label->SetText(count_ > 99 ? "99+" : std::to_string(count_));
  node()->SetActive(count_ > 0);
  if (grew) pop_ = kPopSeconds;
}

void UiBadge::SetMark(bool shown) {
  count_ = shown ? 1 : 0;
  if (label) label->SetText("!");
  bool wasShown = node()->activeSelf();
  node()->SetActive(shown);
  if (shown && !wasShown) pop_ = kPopSeconds;
}

bool UiBadge::shown() const {
  return node()->ActiveInHierarchy();
}

void UiBadge::Update() {
  float swell = 1.0f;
  if (pop_ > 0.0f) {
    pop_ -= deltaTime();
    float t = pop_ > 0.0f ? pop_ / kPopSeconds : 0.0f;  // 1 at the start, 0 at the end
    // Halfway through, t is 0.5 and the swell is 1 + 0.35 × 0.25 = 1.0875.
    swell = 1.0f + 0.35f * t * t;
  }
  node()->localScale = {swell, swell};
}
