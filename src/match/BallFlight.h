#pragma once

#include "common/Vec2.h"

// The flight's own numbers between two hits: the distances its progress is measured by, the
// ghost's direction and the catch-up toward it, the slow-down, the air time, the first leg's
// raise or lowering, the drawn height, the decoys' offsets, and what the frame before drew.
struct BallFlight {
  float originalDistanceToContact = 0.0f;
  float originalDistanceToMainContact = 0.0f;
  float ghostOriginalDistanceToContact = 0.0f;
  float ghostOriginalDistanceToMainContact = 0.0f;
  Vec2 ballGhostDirection;
  float ballSpeedDecreaser = 1.0f;
  float ballLagFixerSpeed = 1.0f;
  float shotAirTime = 0.0f;
  // How fast the carrier moved in the last frame, in court units a second (0 before it moves).
  float carrierPace = 0.0f;
  float progressToContactGlobal = 0.0f;
  float additionalBounceIntensitivity = 0.0f;
  float hitCurveYmodifier = 1.0f;
  float ballWantedScale = 1.0f;
  float ballCurrentScale = 1.0f;
  // The tri-shot's decoys: their sideways offsets at the landing point, and how far along.
  float decoyBall1x = 0.0f;
  float decoyBall2x = 0.0f;
  float decoyProgress = 0.0f;
  // The frame before: the drawn ball and the effects' turn; the out-of-view arrow's placing.
  Vec2 lastDrawnPosition;
  float lastEffectsAngle = 0.0f;
  bool outOfViewArrowPlaced = false;
};
