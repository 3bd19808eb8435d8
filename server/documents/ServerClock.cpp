/*
 * Reads the system clock and adds one stored offset, so a moved clock keeps running.
 */
#include "server/documents/ServerClock.h"

#include <chrono>

int64_t ServerClock::SystemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t ServerClock::NowMillis() const {
  return SystemMillis() + offsetMillis_.load(std::memory_order_relaxed);
}

bool ServerClock::MoveTo(int64_t unixMillis) {
  if (!movable_) return false;
  // The difference is stored because a stored moment would stand still.
  offsetMillis_.store(unixMillis - SystemMillis(), std::memory_order_relaxed);
  return true;
}
