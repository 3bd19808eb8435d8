#pragma once

// Whether a match is being played, for the parts that hold their work until it ends (the
// timed rewards refill between matches only).
class MatchProgress {
 public:
  virtual ~MatchProgress() = default;
  // True from a match's first serve until its end.
  virtual bool GameOn() const = 0;
};
