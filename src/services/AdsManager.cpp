/*
 * Runs one ad at a time and gives its result to the caller's callback. Request raises the ad
 * screen and asks the network; Update drives the network, takes its report through OnAdFinished
 * and starts Complete, which resets the state and calls back.
 */
#include "services/AdsManager.h"

#include "common/Log.h"
#include "platform/engine/Node.h"
#include "platform/ports/AdNetwork.h"

AdsManager* AdsManager::instance = nullptr;

AdsManager::AdsManager(AdNetwork* network) : network_(network) {
  instance = this;
}

AdsManager::~AdsManager() {
  if (instance == this) instance = nullptr;
}

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsManager::Awake() {
  rewardedVideoId = std::string(kRewardedPlacement);
  interstitialVideoId = std::string(kInterstitialPlacement);
  if (network_) network_->Initialize(androidGameId, testMode);
}

void AdsManager::ShowScreen(bool shown) {
  if (adShowingScreen) adShowingScreen->SetActive(shown);
}

// A request made while another ad is up is dropped, and its done is never called.
void AdsManager::ShowMidroll(std::function<void(bool)> done) {
  if (showing_) return;
  Request(interstitialVideoId, std::move(done));
}

void AdsManager::ShowRewardedAd(std::string_view productId, std::function<void(bool)> done) {
  if (showing_) return;
  Log::Info("Try to load video");
  currentlyWatchingRewardedAdForProductId = std::string(productId);
  Request(rewardedVideoId, std::move(done));
}

void AdsManager::Request(std::string_view placement, std::function<void(bool)> done) {
  done_ = std::move(done);
  showing_ = true;
  ShowScreen(true);
  if (!network_) {
    Log::Info("Failed to load: no ad network");
    // Without a network the failure takes the normal path: the next Update starts Complete, so
    // done hears false later, not inside this call.
    OnAdFinished(placement, false);
    return;
  }
  network_->Show(std::string(placement));
}

void AdsManager::OnAdFinished(std::string_view placementId, bool completed) {
  completedPlacementId = std::string(placementId);
  completedStatus = completed;
  adCompleted = true;
}

void AdsManager::Update() {
  if (network_) {
    network_->Advance(deltaTime());
    AdNetwork::Finished report;
    if (network_->TakeFinished(report)) OnAdFinished(report.placementId, report.completed);
  }
  if (!adCompleted) return;
  // Cleared first, so one report starts one completion.
  adCompleted = false;
  StartSequence("AdCompleted", Complete());
}

Sequence AdsManager::Complete() {
  co_await EndOfFrame();
  co_await EndOfFrame();
  const bool rewarded = completedStatus && completedPlacementId == rewardedVideoId &&
                        !currentlyWatchingRewardedAdForProductId.empty();
  const bool interstitial = completedPlacementId == interstitialVideoId;
  // The callback is moved out and the state reset before it is called, so it can ask for the next
  // ad itself.
  std::function<void(bool)> done = std::move(done_);
  done_ = nullptr;
  currentlyWatchingRewardedAdForProductId.clear();
  showing_ = false;
  ShowScreen(false);
  if (done) done(interstitial ? completedStatus : rewarded);
}
