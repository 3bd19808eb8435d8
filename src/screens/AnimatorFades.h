#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/engine/Behaviour.h"

class Animator;

// Shows what the match asks to show through an animator (a point's text, an announcement, the
// hit feedback at the ball, a half of the table flashing): every new request on the animator
// shows the element at its peak, holds it for half its time and fades it out over the rest.
class AnimatorFades : public Behaviour {
 public:
  // Sets the element's alpha.
  using Apply = std::function<void(float alpha)>;

  // Follows an animator's requests; the element starts hidden.
  void Track(Animator* animator, Apply apply, float peak, float seconds);
  // Hides every element at once (a match that ends or a court that is left).
  void HideAll();

  void Update() override;

 private:
  struct Fade {
    Animator* animator = nullptr;
    Apply apply;
    float peak = 1.0f;
    float seconds = 1.0f;
    size_t seen = 0;
    float left = 0.0f;
  };
  std::vector<Fade> fades_;
};
