#pragma once

#include <string>

#include "platform/ports/AdNetwork.h"

// The ad network on desktop: an ad "plays" for watchSeconds of game time and then reports
// itself watched to the end, so rewards are granted as on a phone.
class StandInAdNetwork : public AdNetwork {
 public:
  void Initialize(const std::string& gameId, bool testMode) override;
  void Show(const std::string& placementId) override;
  bool TakeFinished(Finished& report) override;
  void Advance(float seconds) override;

  // True while an ad plays.
  bool playing() const { return playing_; }

  // Length of one simulated ad.
  float watchSeconds = 1.0f;
  // Ads shown so far and the identifier the network started with.
  int adsShown = 0;
  std::string initializedGameId;

 private:
  bool playing_ = false;
  bool finished_ = false;
  float left_ = 0.0f;
  std::string placement_;
};
