#pragma once

#include <cstdint>

// Keeps a burst of alike log lines (a flood of bad peers) from flooding the log: at most `lines`
// lines pass in each window of `seconds`; the rest are counted, and the count of those left out
// is handed over once their window has ended. Times are seconds on the caller's clock.
class LogThrottle {
 public:
  LogThrottle(int lines, double seconds);
  // True when a line may be logged at time now; false when it is to be left out.
  bool Allow(double now);
  // How many lines were left out in a window that ended by now (0 when none or still open);
  // each one is handed over once.
  uint64_t TakeLeftOut(double now);
  // How many lines were left out and not handed over yet, the open window's too.
  uint64_t TakeAllLeftOut();

 private:
  void Roll(double now);

  int lines_;
  double seconds_;
  double windowStart_ = 0.0;
  bool started_ = false;
  int passed_ = 0;
  uint64_t leftOut_ = 0;       // in the current window
  uint64_t leftOutEnded_ = 0;  // in windows that ended, not handed over yet
};
