#pragma once

#include <vector>

#include "common/Vec2.h"

class AnimationCurve;

// The shot being flown: where it was launched, where it lands (the main contact) and its bend
// point, the contact points it bounces through and the one it heads for, its heading and speed,
// the height curve of the leg it is on, and where a bot or robot will meet it.
struct FlightPath {
  Vec2 currentLaunchPoint;
  Vec2 mainContacti;
  // The bend point; the no-curve marker once the ball has landed or for a straight shot.
  Vec2 currentCurvePoint{-100.0f, -100.0f};
  std::vector<Vec2> contactPoints;
  int contactPointIndex = 0;
  Vec2 currentContactPoint;
  Vec2 ballDirection;
  float ballSpeed = 0.0f;
  const AnimationCurve* currentCurve = nullptr;
  Vec2 nextBotHitPosition;
};
