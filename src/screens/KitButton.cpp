#include "screens/KitButton.h"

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
  ShowHeld(false);
}

void KitButton::ShowHeld(bool held) {
  held_ = held;
  if (faceSprite && !picture.empty()) faceSprite->picture = held ? picture + "Pressed" : picture;
  if (UiRect* r = sinking ? RectOf(sinking) : nullptr) {
    // The sinking box fills the face; only its offset moves.
    r->position.y = held ? -sinkDepth : 0.0f;
  }
}
