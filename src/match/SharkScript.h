#pragma once

#include "platform/engine/Behaviour.h"

// A shark fin circling the bag hunt's hall: it enters from a random edge facing the middle,
// swims forward while turning, and starts again from an edge once it has left.
class SharkScript : public Behaviour {
 public:
  float rotatingIntensitivity = 0.0f;  // degrees a second
  float swimSpeed = 4.0f;

  void OnEnable() override;
  void Update() override;

 private:
  void Respawn();
};
