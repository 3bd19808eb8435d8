#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// A particle effect: named settings from assets/, switched on or off, or fired in bursts.
// It records what was asked so that tests can read it back.
class Particles : public Component {
 public:
  Particles() = default;
  explicit Particles(std::string effectName) : effect(std::move(effectName)) {}

  std::string effect;  // settings name, such as "hitSparks"
  Color color = Color::White();
  bool emitting = false;
  int order = 0;

  // Starts continuous emission.
  void Play() {
    emitting = true;
    ++playCount;
  }
  // Stops continuous emission (live particles fade out).
  void Stop() { emitting = false; }
  // Fires a burst of particles at once.
  void Emit(int count) {
    pendingBurst += count;
    totalEmitted += count;
  }

  int pendingBurst = 0;  // taken by the renderer
  int totalEmitted = 0;
  int playCount = 0;
};
