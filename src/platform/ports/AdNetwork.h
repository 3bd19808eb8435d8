#pragma once

#include <string>

// The ad network: interstitial and rewarded videos. Showing is asked on the main thread; the
// finished report is picked up once per frame with TakeFinished.
class AdNetwork {
 public:
  // What a placement reported when it finished showing.
  struct Finished {
    std::string placementId;
    bool completed = false;  // watched to the end
  };

  virtual ~AdNetwork() = default;
  // Starts the network with the game's identifier.
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  // Loads and shows a placement ("rewardedVideo", "interstitial").
  virtual void Show(const std::string& placementId) = 0;
  // Hands over one finished report, if one is waiting.
  virtual bool TakeFinished(Finished& report) = 0;
  // Lets simulated time pass (real networks ignore it).
  virtual void Advance(float seconds) = 0;
};
