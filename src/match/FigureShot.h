#pragma once

#include <string>

// The shot a figure is about to strike: normal or the armed special ("Super"), how a special
// is armed (by holding the gesture), the power level of the last shot, the strength of its bend
// and the speed the bend costs.
struct FigureShot {
  std::string shotType = "Normal";
  std::string specialActivationType = "SpecHoldDuration";
  int powerLevel = 1;
  float swipeCurveIntensivity = 0.0f;
  float curveIntensivitySpeedDecreaserTest = 1.0f;
};
