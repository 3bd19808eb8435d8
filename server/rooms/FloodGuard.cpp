/*
 * Each call refills both buckets for the time passed, capped at their bursts, then charges the
 * message to them.
 */
#include "server/rooms/FloodGuard.h"

#include <algorithm>

FloodGuard::FloodGuard(const FloodLimits& limits, double now)
    : limits_(limits), messages_(limits.messageBurst), bytes_(limits.byteBurst), last_(now) {}

bool FloodGuard::Allow(double now, size_t bytes) {
  double elapsed = std::max(0.0, now - last_);
  last_ = std::max(last_, now);
  messages_ = std::min(limits_.messageBurst, messages_ + elapsed * limits_.messagesPerSecond);
  bytes_ = std::min(limits_.byteBurst, bytes_ + elapsed * limits_.bytesPerSecond);
  // A refused message is charged too, so a balance can go negative: 0.5 left minus 1 gives -0.5
  // and false.
  messages_ -= 1.0;
  bytes_ -= static_cast<double>(bytes);
  return messages_ >= 0.0 && bytes_ >= 0.0;
}
