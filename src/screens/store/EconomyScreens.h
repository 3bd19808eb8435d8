#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class BagInfoPopup;
class BagOpeningScreen;
class GameManager;
class MainMenu;
class Node;
class PlaySection;
class RewardedAdPopup;
class SpinnerScreen;
class StoreSection;
class UiBadge;
class UiCanvas;
class UiLabel;
class WonBagPopup;

// The screens of the bags, the store and the spinner, built on the menu's canvas and bound to
// the menu: the store section in the store tab, the bag slots' presses (the bag information and
// its opening), the won-bag pop-up after a match, the spinner screen from the play section's
// side button and the store, and the rewarded ad's notice. Badges on the store tab and the
// spinner button, and the spinner button's timer, follow the timers. The screens draw the
// managers' state each frame and drive them through their operations.
class EconomyScreens : public Behaviour {
 public:
  // What was built.
  struct Parts {
    StoreSection* store = nullptr;
    BagInfoPopup* bagInfo = nullptr;
    BagOpeningScreen* bagOpening = nullptr;
    WonBagPopup* wonBag = nullptr;
    SpinnerScreen* spinner = nullptr;
    RewardedAdPopup* rewardedAd = nullptr;
    EconomyScreens* self = nullptr;
  };

  // Builds the screens into the menu (its store page) and the canvas; play is the play section
  // whose bag slots and spinner button they take over.
  static Parts Build(UiCanvas& canvas, GameManager& game, MainMenu& menu, PlaySection* play);

  MainMenu* menu = nullptr;
  PlaySection* play = nullptr;
  UiBadge* spinnerBadge = nullptr;
  UiLabel* spinnerTimer = nullptr;

  void Update() override;
};
