/*
 * Drives a one-shot fade from a single age counter: negative means idle, zero or more means
 * showing. Play restarts the age, Update advances it and derives opacity and scale from it, and
 * the end puts both back to their idle values.
 */
#include "match/EffectFlash.h"

#include <algorithm>

#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

void EffectFlash::Play(Animator* animator, std::string_view clip) {
  if (!animator) return;
  animator->Play(clip);
  if (EffectFlash* flash = animator->node()->GetComponent<EffectFlash>()) flash->Restart();
}

void EffectFlash::Start() {
  if (!sprite_) return;
  baseAlpha_ = sprite_->color.a;
  // A flash restarted before Start ran already has age zero, so it stays visible.
  if (age_ < 0.0f) sprite_->color.a = 0.0f;
}

void EffectFlash::Update() {
  if (!sprite_ || age_ < 0.0f) return;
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
