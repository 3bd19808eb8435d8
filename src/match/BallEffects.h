#pragma once

#include <string>

// What the last shot left on the ball: whether it was a special, the states it strikes the
// figure that returns it with (freeze, glue, shrink, stun, curse), the special's name and the
// curve and speed profiles its flight follows, and the laser beam's width as drawn.
struct BallEffects {
  bool ballIsSpecial = false;
  bool ballIsFrozen = false;
  bool ballIsGlue = false;
  bool ballIsShrinking = false;
  bool ballIsStunning = false;
  bool ballIsCursed = false;
  std::string currentCurveEffect = "Default";
  std::string currentSpeedEffect = "Default";
  std::string currentSpecialMove = "Default";
  // Swells to 0.25 and fades back to nothing over half a second.
  float laserWidth = 0.0f;
};
