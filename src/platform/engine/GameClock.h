#pragma once

#include <cstdint>

// Game time, advanced once per frame by the world. Waits and behaviours read it.
struct GameClock {
  double time = 0.0;          // game seconds since the world started (scaled)
  double unscaledTime = 0.0;  // real seconds since the world started
  float deltaTime = 0.0f;     // seconds of this frame (scaled); the fixed step inside physics steps
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;  // 50 physics steps a second
  double fixedTime = 0.0;
  unsigned long long frameCount = 0;
  bool inFixedStep = false;
};
