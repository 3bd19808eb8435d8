#pragma once

#include <cstddef>

#include "platform/engine/Behaviour.h"

class Animator;
class Sprite;

// A one-shot effect picture (a launch flash, a bolt, a shockwave, a mark): each time its
// animator is asked to play a clip, it appears, swells and fades out over its duration, then
// hides. The court only asks the animator; this turns the request into what is drawn.
class EffectFlash : public Behaviour {
 public:
  EffectFlash(Animator* animator, Sprite* sprite, float duration, float growth)
      : animator_(animator), sprite_(sprite), duration_(duration), growth_(growth) {}

  void Start() override;
  void Update() override;

  // True while the picture is showing.
  bool playing() const { return age_ >= 0.0f; }

 private:
  Animator* animator_;
  Sprite* sprite_;
  float duration_;
  float growth_;
  float age_ = -1.0f;
  size_t seenRequests_ = 0;
  float baseAlpha_ = 1.0f;
};
