#include "match/EffectFlash.h"

#include <algorithm>

#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

void EffectFlash::Start() {
  if (sprite_) baseAlpha_ = sprite_->color.a;
  if (animator_) seenRequests_ = animator_->history().size();
  if (sprite_) sprite_->color.a = 0.0f;
}

void EffectFlash::Update() {
  if (!animator_ || !sprite_) return;
  size_t requests = animator_->history().size();
  if (requests != seenRequests_) {
    // A new request: start over.
    seenRequests_ = requests;
    if (!animator_->currentClip().empty()) age_ = 0.0f;
  }
  if (age_ < 0.0f) return;
  age_ += deltaTime();
  float t = std::min(age_ / duration_, 1.0f);
  // Bright at once, holding for the first third, then fading while it swells.
  float fade = t < 0.33f ? 1.0f : 1.0f - (t - 0.33f) / 0.67f;
  sprite_->color.a = baseAlpha_ * fade;
  float s = 1.0f + growth_ * t;
  node()->localScale = {s, s};
  if (t >= 1.0f) {
    age_ = -1.0f;
    sprite_->color.a = 0.0f;
    node()->localScale = {1, 1};
  }
}
