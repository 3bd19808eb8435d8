#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class AdPlayback;
class AdsManager;
class Node;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// The ad screen: over everything while the ads manager fetches or plays an ad. An ad the game
// draws itself (the desktop's stand-in network) shows here with its countdown, a bar of the time
// watched and a close button; a rewarded ad closed before the end is skipped and pays nothing.
class AdScreen : public Behaviour {
 public:
  // Builds the screen, hidden, as the ads manager's ad screen; playback (may be null: the
  // network draws its own ads) gives the ad's countdown and takes the close.
  static AdScreen* Build(UiCanvas& canvas, AdsManager& ads, AdPlayback* playback);

  AdsManager* ads = nullptr;
  AdPlayback* playback = nullptr;
  UiPopup* popup = nullptr;
  UiLabel* countdown = nullptr;  // "Reward in 5"
  UiLabel* hint = nullptr;       // what closing now means
  UiLabel* loading = nullptr;    // while the ad is fetched
  Node* card = nullptr;          // the ad itself
  Node* barFill = nullptr;
  UiButton* close = nullptr;

  void Update() override;

 private:
  void Draw();
  std::vector<Connection> connections_;
};
