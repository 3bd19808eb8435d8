/*
 * Each frame moves the node toward a random goal at constant speed without overshooting it; within
 * half a unit, the frame goes to drawing a new goal.
 */
#include "match/BagHuntBag.h"

#include "common/Random.h"
#include "platform/engine/Node.h"

void BagHuntBag::OnEnable() {
  NewGoal();
}

void BagHuntBag::NewGoal() {
  goalPos = {random().Range(-5.0f, 5.0f), random().Range(-2.75f, 10.25f)};
}

void BagHuntBag::Update() {
  Node* self = node();
  const Vec2 to = goalPos - self->localPosition;
  const float left = to.Magnitude();
  if (left < 0.5f) {
    NewGoal();
    return;
  }
  const float step = speed * deltaTime();
  self->localPosition = self->localPosition + to * (step >= left ? 1.0f : step / left);
}
