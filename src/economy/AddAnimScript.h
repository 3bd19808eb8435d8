#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"

class AnimationCurve;
class Node;
class Sprite;

// One flying amount symbol: it starts where coins, cash or trophies came from, swerves along
// one of a few easing curves, fades and shrinks onto its counter, then waits in the pool.
class AddAnimScript : public Behaviour {
 public:
  // Builds an inactive symbol under the pool holder: the symbol node and its picture child.
  static AddAnimScript* CreateSymbol(Node* holder);

  // Starts the symbol at spawn's position, flying to goal (taking the goal's picture, size and
  // rotation).
  void Spawn(std::string_view type, Node* spawn, Node* goal);
  // Moves the symbol one frame along its way.
  void Update() override;
  // Advances the flight by a frame of dt seconds (what Update does each frame).
  void Step(float dt);

  float start_x = 0.0f;
  float start_y = 0.0f;
  Node* goal = nullptr;
  float randomCurve_x = 100.0f;
  float randomCurve_y = -100.0f;
  float progress = 0.0f;
  float startDistance = 0.0f;
  std::vector<const AnimationCurve*> curves;  // the easing curves to choose from
  const AnimationCurve* selectedCurve = nullptr;
  float speed = 1.0f;
  Sprite* symbol = nullptr;  // the picture child's sprite
  float opacity = 1.0f;      // the symbol's transparency (1 opaque)
};
