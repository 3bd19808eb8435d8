/*
 * Holds an on/off state and a 0..1 share that Update() moves toward it at constant speed; Apply()
 * draws knob and track from the share.
 */
#include "platform/engine/ui/UiToggle.h"

#include <algorithm>

#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiStyle.h"

void UiToggle::SetOn(bool on, bool notify, bool animate) {
  bool changedState = on != on_;
  on_ = on;
  // When animating, the share is left for Update() to move.
  if (!animate) share_ = on ? 1.0f : 0.0f;
  Apply();
  if (changedState && notify) changed.Emit(on_);
}

void UiToggle::OnClick(const UiPointer&) {
  SetOn(!on_, true);
}

void UiToggle::Update() {
  float target = on_ ? 1.0f : 0.0f;
  float step = deltaTime() / kSlideSeconds;
  // Clamped at the target; at 60 frames a second a full slide takes about eight frames.
  share_ = share_ < target ? std::min(share_ + step, target) : std::max(share_ - step, target);
  Apply();
}

void UiToggle::Apply() {
  if (knob) {
    // Pinned to a point that runs along the track, the knob stays inside it at both ends.
    knob->anchorMin = knob->anchorMax = {share_, 0.5f};
    knob->pivot = {share_, 0.5f};
    // The inset changes sign along the way: with 8 units it is +8 when off, 0 halfway and -8 when
    // on.
    knob->position.x = knobInset * (1.0f - 2.0f * share_);
  }
  if (track)
    track->color = Color::Lerp(Color::FromBytes(0x7d, 0x86, 0xa8), UiStyle::kGreen, share_);
}
