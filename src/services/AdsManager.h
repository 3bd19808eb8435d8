#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"

class AdNetwork;
class Node;

// Interstitial and rewarded videos of the ad network. While an ad is fetched or plays the ad
// screen is up and a second request is ignored; when the network reports the ad finished, the
// completion sequence hands the result to whoever asked (a rewarded ad watched to the end is
// what pays for a store product) and takes the screen down.
class AdsManager : public Behaviour {
 public:
  static AdsManager* instance;

  static constexpr std::string_view kRewardedPlacement = "rewardedVideo";
  static constexpr std::string_view kInterstitialPlacement = "interstitial";

  // The network may be null (no ads); it must outlive the manager.
  explicit AdsManager(AdNetwork* network);
  ~AdsManager() override;

  // Shown while an ad is fetched or plays (the ad screen).
  Node* adShowingScreen = nullptr;
  bool testMode = true;
  // The network's game ids and placements (account configuration of the ad network).
  std::string androidGameId = "4410973";
  std::string otherGameId = "4410972";
  std::string rewardedVideoId;
  std::string interstitialVideoId;
  // The store product the current rewarded ad pays for; empty when none.
  std::string currentlyWatchingRewardedAdForProductId;
  // Handed over by the network's report (which may come from another thread on a phone).
  bool adCompleted = false;
  std::string completedPlacementId;
  bool completedStatus = false;

  // Shows an interstitial ad; done (may be empty) hears whether it was watched to the end.
  void ShowMidroll(std::function<void(bool watched)> done = {});
  // Shows a rewarded ad paying for a store product; done hears true when it was watched to the
  // end and the product is to be paid, false when it was skipped or failed.
  void ShowRewardedAd(std::string_view productId, std::function<void(bool rewarded)> done);
  // True while an ad is asked for, plays or finishes.
  bool showing() const { return showing_; }
  // The ad network's report of a finished placement: only records it.
  void OnAdFinished(std::string_view placementId, bool completed);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowScreen(bool shown);
  void Request(std::string_view placement, std::function<void(bool)> done);
  Sequence Complete();
  AdNetwork* network_;
  bool showing_ = false;
  std::function<void(bool)> done_;
};
