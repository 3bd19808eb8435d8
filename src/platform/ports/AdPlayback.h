#pragma once

#include <string>

// An ad as it plays, for a network whose ads the game draws itself (the desktop's stand-in):
// the screen shows its countdown and a close button that ends it.
class AdPlayback {
 public:
  virtual ~AdPlayback() = default;
  // True while an ad plays.
  virtual bool playing() const = 0;
  // The placement playing ("rewardedVideo", "interstitial").
  virtual const std::string& placement() const = 0;
  // Seconds until the ad is watched to the end (0 once it is).
  virtual float secondsLeft() const = 0;
  // The ad's whole length in seconds.
  virtual float length() const = 0;
  // The player closes the ad: watched to the end when no time is left, else skipped.
  virtual void Close() = 0;
};
