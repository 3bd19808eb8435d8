#pragma once

class AnimationCurve;

// The court's design-time curves, read from the assets when the court wakes: the height of a
// hit's first leg, of a bounce and of a serve's own bounce; the speed profiles of the laser,
// the eagle and the rocket; and the bot's tuning at its difficulty (how weak it is, how readily
// it misses).
struct CourtCurves {
  const AnimationCurve* hitCurve = nullptr;
  const AnimationCurve* bounceCurve = nullptr;
  const AnimationCurve* serveBounceCurve = nullptr;
  const AnimationCurve* laserCurve = nullptr;
  const AnimationCurve* eagleCurve = nullptr;
  const AnimationCurve* rocketCurve = nullptr;
  const AnimationCurve* noobBotCurve = nullptr;
  const AnimationCurve* botMissCurve = nullptr;
};
