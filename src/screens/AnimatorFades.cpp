/*
 * Compares each animator's history length with the last one seen; a change restarts that fade's
 * countdown, which drives its alpha.
 */
#include "screens/AnimatorFades.h"

#include <algorithm>

#include "platform/engine/Animator.h"

void AnimatorFades::Track(Animator* animator, Apply apply, float peak, float seconds) {
  if (!animator || !apply) return;
  Fade fade{animator, std::move(apply), peak, std::max(seconds, 0.01f), animator->history().size(),
            0.0f};
  fade.apply(0.0f);
  fades_.push_back(std::move(fade));
}

void AnimatorFades::HideAll() {
  for (Fade& f : fades_) {
    f.left = 0.0f;
    // Counts pending requests as seen, or the next Update would show them again.
    f.seen = f.animator->history().size();
    f.apply(0.0f);
  }
}

void AnimatorFades::Update() {
  const float dt = deltaTime();
  for (Fade& f : fades_) {
    if (f.animator->history().size() != f.seen) {
      f.seen = f.animator->history().size();
      f.left = f.seconds;
    }
    // With seconds 2 and peak 1, left 1.5 gives alpha 1 and left 0.5 gives 0.5.
    f.left = std::max(f.left - dt, 0.0f);
    // Held for the first half, then fading.
    f.apply(f.peak * std::min(f.left / f.seconds * 2.0f, 1.0f));
  }
}
