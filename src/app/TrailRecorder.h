#pragma once

#include "platform/engine/Behaviour.h"

// Records its node's world position into the Trail on the same node once per frame, so the
// renderer (which only reads) can draw the streak behind a moving ball.
class TrailRecorder : public Behaviour {
 public:
  void Update() override;
};
