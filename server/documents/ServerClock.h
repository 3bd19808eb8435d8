#pragma once

#include <atomic>
#include <cstdint>

// The server's own clock, in Unix milliseconds (UTC). Every rule that depends on the date (which
// leaderboard week may be written) reads it here, never the caller's clock. A test clock can be
// moved by the operator when the server was started with it enabled; it then runs on from the
// moment it was set.
class ServerClock {
 public:
  explicit ServerClock(bool movable = false) : movable_(movable) {}
  // Now, in Unix milliseconds.
  int64_t NowMillis() const;
  // True when the operator may move this clock (a test set-up).
  bool movable() const { return movable_; }
  // Moves a movable clock so that now reads unixMillis; false when the clock is not movable.
  bool MoveTo(int64_t unixMillis);

 private:
  static int64_t SystemMillis();
  bool movable_;
  std::atomic<int64_t> offsetMillis_{0};
};
