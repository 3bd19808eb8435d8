/*
 * Keeps a raised button's picture, sink offset and label insets in step with its press state and
 * laid-out height, running the base button's handling first in each event.
 */
#include "screens/KitButton.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiRect.h"

void KitButton::OnPointerDown(const UiPointer& pointer) {
  UiButton::OnPointerDown(pointer);
  ShowHeld(true);
}

void KitButton::OnPointerUp(const UiPointer& pointer, bool inside) {
  UiButton::OnPointerUp(pointer, inside);
  ShowHeld(false);
}

void KitButton::OnEnable() {
  UiButton::OnEnable();
  // A button disabled during a press comes back raised.
  ShowHeld(false);
}

float KitButton::EdgeScale() const {
  const UiRect* r = RectOf(node());
  if (fullHeight <= 0 || !r || r->laidOutSize().y <= 0) return 1.0f;
  // With fullHeight 120, a button 60 high gives 0.5, while one 200 high stays at 1, so edges
  // shrink but never grow.
  return std::min(1.0f, r->laidOutSize().y / fullHeight);
}

void KitButton::Update() {
  UiButton::Update();
  if (fullHeight <= 0) return;
  const float k = EdgeScale();
  if (faceSprite) faceSprite->sliceScale = k;
  if (UiRect* r = label ? RectOf(label) : nullptr)
    r->Fill(labelSides, labelBottom * k, labelSides, labelTop * k);
}

void KitButton::ShowHeld(bool held) {
  held_ = held;
  if (faceSprite && !picture.empty()) faceSprite->picture = held ? picture + "Pressed" : picture;
  if (UiRect* r = sinking ? RectOf(sinking) : nullptr) {
    // The sinking box fills the face; only its offset moves.
    r->position.y = held ? -sinkDepth * EdgeScale() : 0.0f;
  }
}
