#include "screens/ButtonArt.h"

#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"

void ButtonArt::Update() {
  if (!art || !button) return;
  // Pressed in past half of the squeeze: the picture with its edge squashed.
  constexpr float kHalfway = (1.0f + UiButton::kPressedScale) * 0.5f;
  pressed_ = button->shownScale() < kHalfway;
  art->picture = pressed_ ? picture + "Pressed" : picture;
}
