/*
 * Allow and TakeLeftOut first call Roll, which closes a window that has run its time and banks its
 * left-out count.
 */
#include "server/rooms/LogThrottle.h"

LogThrottle::LogThrottle(int lines, double seconds) : lines_(lines), seconds_(seconds) {}

void LogThrottle::Roll(double now) {
  if (!started_) {
    started_ = true;
    windowStart_ = now;
    return;
  }
  if (now - windowStart_ < seconds_) return;
  // The next window starts at this call: with 10 s windows, one opened at 0 and next touched at 27
  // is followed by one from 27.
  windowStart_ = now;
  passed_ = 0;
  leftOutEnded_ += leftOut_;
  leftOut_ = 0;
}

bool LogThrottle::Allow(double now) {
  Roll(now);
  if (passed_ < lines_) {
    ++passed_;
    return true;
  }
  ++leftOut_;
  return false;
}

uint64_t LogThrottle::TakeAllLeftOut() {
  uint64_t count = leftOutEnded_ + leftOut_;
  leftOutEnded_ = leftOut_ = 0;
  return count;
}

uint64_t LogThrottle::TakeLeftOut(double now) {
  Roll(now);
  uint64_t count = leftOutEnded_;
  leftOutEnded_ = 0;
  return count;
}
