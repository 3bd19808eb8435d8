#pragma once

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"

// A bag wandering about the bag hunt's hall: it walks to a goal and picks a new one on arrival.
class BagHuntBag : public Behaviour {
 public:
  Vec2 goalPos;
  float speed = 2.0f;

  void OnEnable() override;
  void Update() override;

 private:
  void NewGoal();
};
