#pragma once

#include <string>

#include "platform/ports/AdNetwork.h"
#include "platform/ports/AdPlayback.h"

// The ad network on desktop: an ad "plays" for watchSeconds of game time. By itself it then
// reports itself watched to the end, so rewards are granted as on a phone; with waitForClose it
// waits for the player to close it (the ad screen draws it), and closing it early skips it.
class StandInAdNetwork : public AdNetwork, public AdPlayback {
 public:
  void Initialize(const std::string& gameId, bool testMode) override;
  void Show(const std::string& placementId) override;
  bool TakeFinished(Finished& report) override;
  void Advance(float seconds) override;

  bool playing() const override { return playing_; }
  const std::string& placement() const override { return placement_; }
  float secondsLeft() const override { return left_ > 0.0f ? left_ : 0.0f; }
  float length() const override { return watchSeconds; }
  void Close() override;

  // Length of one simulated ad.
  float watchSeconds = 1.0f;
  // The ad stays up once watched until Close (else it finishes by itself).
  bool waitForClose = false;
  // Ads shown so far and the identifier the network started with.
  int adsShown = 0;
  std::string initializedGameId;

 private:
  void Finish(bool completed);
  bool playing_ = false;
  bool finished_ = false;
  bool completed_ = false;
  float left_ = 0.0f;
  std::string placement_;
};
