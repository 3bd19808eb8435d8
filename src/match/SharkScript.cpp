/*
 * Steers a node along its own heading every frame while the heading turns at a constant rate. Once
 * the node passes 10 across or 15 up or down, Respawn puts it on a random edge with a new speed
 * and turn rate.
 */
#include "match/SharkScript.h"

#include <cmath>

#include "common/Random.h"
#include "platform/engine/Node.h"

namespace {
constexpr float kDegrees = 57.2957795f;
}

void SharkScript::OnEnable() {
  Respawn();
}

void SharkScript::Respawn() {
  Node* self = node();
  Vec2 at;
  switch (random().Range(0, 4)) {
    case 0:
      at = {8.0f, random().Range(-14.0f, 14.0f)};
      break;
    case 1:
      at = {-8.0f, random().Range(-14.0f, 14.0f)};
      break;
    case 2:
      at = {random().Range(-8.0f, 8.0f), 14.0f};
      break;
    default:
      at = {random().Range(-8.0f, 8.0f), -14.0f};
      break;
  }
  self->localPosition = at;
  // The angle out from the middle plus 180 degrees points back at it: from (8, 6), 36.9 becomes
  // 216.9, a heading of (-0.8, -0.6).
  self->localRotation = std::atan2(at.y, at.x) * kDegrees + 180.0f;
  swimSpeed = random().Range(3.0f, 5.0f);
  rotatingIntensitivity = random().Range(-6.0f, 6.0f);
}

void SharkScript::Update() {
  Node* self = node();
  const float dt = deltaTime();
  const float a = self->localRotation / kDegrees;
  self->localPosition = self->localPosition + Vec2{std::cos(a), std::sin(a)} * (swimSpeed * dt);
  self->localRotation += rotatingIntensitivity * dt;
  // These limits lie outside the spawn edges at 8 and 14, so a fresh spawn does not at once
  // trigger another.
  if (std::fabs(self->localPosition.x) > 10.0f || std::fabs(self->localPosition.y) > 15.0f)
    Respawn();
}
