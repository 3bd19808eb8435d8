#pragma once

#include "platform/engine/Behaviour.h"

class Movement;

// Plays a figure's "Shrink" and "Unshrink": while the figure is shrunk it eases to its shrunk
// size, otherwise back to full size.
class ShrinkAnimation : public Behaviour {
 public:
  explicit ShrinkAnimation(Movement* figure) : figure_(figure) {}

  void Update() override;

  float shrunkScale = 0.6f;  // the figure's size while shrunk
  float speed = 6.0f;        // how fast it eases, per second

 private:
  Movement* figure_;
};
