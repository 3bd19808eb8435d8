#pragma once

#include "app/SceneBuilder.h"
#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"

// A rally that plays itself on the built court until the real match takes the scene over: the
// ball flies from racket to racket along a fixed arc with one bounce on the far half, the
// figures step toward it and swing. It follows no match rules and keeps no score.
class DemoRally : public Behaviour {
 public:
  explicit DemoRally(SceneBuilder::Court scene) : scene_(scene) {}

  void Start() override;
  void Update() override;

  int hits = 0;  // returns played so far

 private:
  void Launch();
  Vec2 RacketPoint(Node* figure) const;

  SceneBuilder::Court scene_;
  int hitter_ = 0;  // 0 the local figure, 1 the other
  Vec2 from_, bounce_, to_;
  float flightTime_ = 1.0f;
  float t_ = 0.0f;
  bool bounced_ = false;
  float flash_ = 0.0f;
  float mark_ = 0.0f;
  float stroke_[2] = {0, 0};
  float curve_ = 0.0f;
};
