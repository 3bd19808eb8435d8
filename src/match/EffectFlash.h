#pragma once

#include <string_view>

#include "platform/engine/Behaviour.h"

class Animator;
class Sprite;

// A one-shot effect picture (a launch flash, a bolt, a shockwave, a mark): each time it is
// played it appears, swells and fades out over its duration, then hides.
class EffectFlash : public Behaviour {
 public:
  EffectFlash(Animator* animator, Sprite* sprite, float duration, float growth)
      : animator_(animator), sprite_(sprite), duration_(duration), growth_(growth) {}

  // Plays a clip on an effect's animator and starts the flash on the animator's node, if it has
  // one.
  static void Play(Animator* animator, std::string_view clip);

  // Shows the picture from the start of its fade.
  void Restart() { age_ = 0.0f; }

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
  float baseAlpha_ = 1.0f;
};
