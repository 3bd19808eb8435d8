#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

class Animator;
class Line;
class Node;
class Particles;
class ScoreHandler;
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

  // The match controller whose ball this is (set by the scene builder).
  ScoreHandler* scoreHandler = nullptr;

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

  // ---- Special-move looks (BallScriptEffects.cpp, built by SpecialsScene) ----
  // The effect name of a special move ("Bolt" … "Cursed"), empty for the titan move and others.
  static std::string_view EffectName(int effectIndex);
  // The number of moves that have a look on the ball (0 .. 15).
  static constexpr int kEffectCount = 16;
  // One move's look on the ball: its head, particles and own trail (any may be missing).
  struct MoveEffect {
    Node* head = nullptr;
    std::vector<Particles*> particles;
    Trail* trail = nullptr;
  };
  // By effect index.
  std::vector<MoveEffect> moveEffects;
  // The launch flash's picture, one per move ("specialFlashBolt" …; "launchFlash" for a normal
  // shot) and the shockwave placed with it.
  Sprite* launchFlashSprite = nullptr;
  Node* shockwave = nullptr;
  Animator* shockwaveAnimator = nullptr;
  Animator* eagleAnimator = nullptr;
  Line* laserLine = nullptr;
  Node* aimedShotMark = nullptr;
  Animator* aimedShotAnimator = nullptr;
  Node* boltFlash = nullptr;
  Animator* boltFlashAnimator = nullptr;
  Node* cannonFireHolder = nullptr;
  Particles* cannonFire = nullptr;
  Particles* cannonSmoke = nullptr;
  Particles* curseBreak = nullptr;
  Node* asteroidBreakHolder = nullptr;
  Particles* asteroidBreak = nullptr;
};
