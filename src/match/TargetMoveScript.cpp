/*
 * Slides a target sideways at a speed set by its row, and does nothing until SetupTarget has run.
 */
#include "match/TargetMoveScript.h"

#include "common/Random.h"
#include "platform/engine/Node.h"

void TargetMoveScript::SetupTarget(bool free, int index) {
  xRange = 4.5f;
  // Row 4 gets (3.2 + 1.5) × 1.3 = 6.11 before the random factor, row 0 gets 1.2.
  speed = (0.8f * static_cast<float>(index) + 1.5f) * random().Range(0.9f, 1.32f);
  if (index == 0) speed *= 0.8f;
  if (index == 4) speed *= 1.3f;
  if (free) speed *= 0.75f;
  dir = {random().Range(0, 2) == 0 ? -1.0f : 1.0f, 0.0f};
  setup = true;
}

void TargetMoveScript::Update() {
  if (!setup) return;
  Node* self = node();
  self->localPosition = self->localPosition + dir * (speed * deltaTime());
  // Turning only while heading outward keeps a target that overshot from flipping again on the
  // next frame.
  if ((dir.x > 0 && self->localPosition.x > xRange) ||
      (dir.x < 0 && self->localPosition.x < -xRange))
    dir.x = -dir.x;
}
