#pragma once

// How a figure plays from its equipped items: the stat multipliers of reach, pace, power and
// curve, the pace it runs at (the other device's figure runs faster to catch up), and its reach
// this frame and as drawn by the ring.
struct FigureStats {
  float statsRangeBonus = 1.0f;
  float statsMovementBonus = 1.0f;
  float statsPowerBonus = 1.0f;
  float statsCurveBonus = 1.0f;
  float movementSpeed = 3.45f;
  float range = 2.5f;
  float visualRange = 2.5f;
};
