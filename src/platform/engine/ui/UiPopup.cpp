/*
 * Drives the fade and scale from one value, shown_, which Update moves towards 1 while open and
 * towards 0 after Close. Open and Close change the state and tell the navigator at once, but the
 * node is hidden only when the fade has run out, so reopening midway carries on from the current
 * share.
 */
#include "platform/engine/ui/UiPopup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiGroup.h"

namespace {
// Eases out past the end and settles back: a panel that pops in.
float EaseOutBack(float t) {
  // With c3 one above c1 the curve starts at 0: 1 - 2.70158 + 1.70158.
  constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
  float u = t - 1.0f;
  return 1.0f + c3 * u * u * u + c1 * u * u;
}
}  // namespace

void UiPopup::Open() {
  if (open_) return;
  open_ = true;
  SetReacting(true);
  // Last among its siblings, so it lies over the other pop-ups.
  node()->SetSiblingIndex(static_cast<int>(node()->parent()->children().size()) - 1);
  node()->SetActive(true);
  if (UiCanvas* c = canvas()) c->navigator().PopupOpened(this);
  Apply(shown_);
  opened.Emit();
}

void UiPopup::Close() {
  if (!open_) return;
  open_ = false;
  SetReacting(false);
  if (UiCanvas* c = canvas()) c->navigator().PopupClosed(this);
  closed.Emit();
}

void UiPopup::SetReacting(bool reacting) {
  // While it fades out it still covers the screen, but nothing on it reacts any more.
  UiGroup* group = node()->GetComponent<UiGroup>();
  if (!group) group = node()->AddComponent<UiGroup>();
  group->interactable = reacting;
}

void UiPopup::OnClick(const UiPointer&) {
  if (closeOnBackdrop) Close();
}

void UiPopup::Update() {
  float dt = deltaTime();
  if (open_) {
    shown_ = std::min(1.0f, shown_ + dt / kOpenSeconds);
  } else {
    shown_ = std::max(0.0f, shown_ - dt / kCloseSeconds);
  }
  Apply(shown_);
  if (!open_ && shown_ <= 0.0f) node()->SetActive(false);
}

void UiPopup::Apply(float share) {
  if (dim) dim->color.a = dimAlpha * share;
  if (!panel) return;
  // Both formulas give 1 at a full share, so closing a fully open panel starts without a jump.
  float scale = open_ ? 0.85f + 0.15f * EaseOutBack(share) : 0.9f + 0.1f * share;
  panel->localScale = {scale, scale};
  if (auto* group = panel->GetComponent<DrawGroup>()) group->alpha = std::clamp(share, 0.0f, 1.0f);
}
