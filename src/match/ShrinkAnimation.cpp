/*
 * Eases the node's scale toward the size that the figure's shrunk state asks for.
 */
#include "match/ShrinkAnimation.h"

#include <algorithm>
#include <cmath>

#include "match/Movement.h"
#include "platform/engine/Node.h"

void ShrinkAnimation::Update() {
  if (!figure_) return;
  float wanted = figure_->States().characterShrunk ? shrunkScale : 1.0f;
  Vec2& scale = node()->localScale;
  if (scale.x == wanted && scale.y == wanted) return;
  // The cap at 1 keeps a long frame from overshooting the wanted size.
  float t = std::min(speed * deltaTime(), 1.0f);
  float s = scale.x + (wanted - scale.x) * t;
  // Each step covers only part of the gap, so the snap ends the easing.
  if (std::fabs(s - wanted) < 0.002f) s = wanted;
  scale = {s, s};
}
