#pragma once

#include "platform/engine/Component.h"

class Animator;
class Node;
class Sprite;
class Trail;

// The ball's drawn parts: trail, shadows, spin indicator, effect holder, decoys, range ring and
// bounce mark. It switches the ball's look to a special move's effect.
class BallScript : public Component {
 public:
  // Switches the ball's visuals to a special move's effect; -1 clears every effect.
  void HandleEffects(int effectIndex);
  // The ball has bounced on the main contact: effects that end there are switched off.
  void OnTableHit();

  Trail* trail = nullptr;
  float trailWidth = 0.35f;
  Sprite* ballSprite = nullptr;
  Animator* ballAnimator = nullptr;
  Node* groundShadow = nullptr;
  Node* tableShadow = nullptr;
  Node* bounceMark = nullptr;
  Animator* bounceMarkAnimator = nullptr;
  Node* spinHolder = nullptr;
  Sprite* spinSprite = nullptr;
  Node* effectsHolder = nullptr;
  Node* shurikenEffect = nullptr;
  Sprite* shurikenSprite = nullptr;
  Node* eagleEffect = nullptr;
  Node* decoysHolder = nullptr;
  Node* decoy1 = nullptr;
  Node* decoy2 = nullptr;
  Sprite* decoy1Sprite = nullptr;
  Sprite* decoy2Sprite = nullptr;
  Node* decoy1Spin = nullptr;
  Node* decoy2Spin = nullptr;
  Sprite* decoy1SpinSprite = nullptr;
  Sprite* decoy2SpinSprite = nullptr;
  Node* ballRangeRing = nullptr;
  Node* launchFlash = nullptr;
  Animator* launchFlashAnimator = nullptr;
};
