#pragma once

#include <cstddef>

// How much one peer may send: messages and bytes per second, and the bursts allowed above that.
// The burst holds what a busy player sends during the longest stall a link survives (ENet gives
// up on a silent peer after 15 s): after a stall on a lossy link, ENet hands over everything the
// player sent meanwhile at once, and that must not count as flooding.
struct FloodLimits {
  double messagesPerSecond = 120.0;
  double messageBurst = 1500.0;
  double bytesPerSecond = 64.0 * 1024.0;
  double byteBurst = 256.0 * 1024.0;
};

// Limits one peer's incoming traffic with two token buckets, messages and bytes. A peer that
// empties either bucket is flooding and gets dropped.
class FloodGuard {
 public:
  explicit FloodGuard(const FloodLimits& limits = FloodLimits(), double now = 0.0);
  // Counts one message of that size at time now (seconds); false once a limit is exceeded.
  bool Allow(double now, size_t bytes);

 private:
  FloodLimits limits_;
  double messages_;
  double bytes_;
  double last_;
};
