#pragma once

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"

// A Targets target sliding from side to side across its row, turning back at its range.
class TargetMoveScript : public Behaviour {
 public:
  float xRange = 4.5f;
  float speed = 1.5f;
  bool setup = false;
  Vec2 dir{1.0f, 0.0f};

  // Sets the target of row `index` moving: faster further away, slower in a free attempt.
  void SetupTarget(bool free, int index);

  void Update() override;
};
