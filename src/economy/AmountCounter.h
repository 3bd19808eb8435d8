#pragma once

#include <cstdint>

// One on-screen amount that runs smoothly to its target: the leading value drives the flying
// symbols and sounds, the displayed value (after its start delay) is what the text shows.
struct AmountCounter {
  int32_t target = 0;
  float visualAmount = 0.0f;   // leading shown value
  float visualAmount2 = 0.0f;  // displayed value
  float delay = 0.0f;          // seconds before the displayed value starts to move
  float timeSinceLastSound = 0.0f;
  bool updating = false;  // this counter is running
  bool permitted = true;  // other parts may hold the counter (bag screen, match settlement)

  // Both shown values jump to the target.
  void Snap() { visualAmount = visualAmount2 = static_cast<float>(target); }
};
