#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// The rewarded ad's notice, drawn from the store: what watching a short ad gives, with "Watch"
// (the store asks for the ad) and "No thanks". The ads manager's screen shows the ad; in a game
// without one a plain screen says an ad plays and takes every touch until the network reports it
// watched, when the reward comes.
class RewardedAdPopup : public Behaviour {
 public:
  static RewardedAdPopup* Build(UiCanvas& canvas);

  bool isOpen() const;
  bool playing() const;

  UiPopup* popup = nullptr;
  UiLabel* text = nullptr;
  UiButton* watch = nullptr;
  UiButton* decline = nullptr;
  UiPopup* playingScreen = nullptr;
  UiLabel* playingText = nullptr;

  void Update() override;

 private:
  Connection watchClicked_, declineClicked_, closed_;
  float clock_ = 0.0f;
};
