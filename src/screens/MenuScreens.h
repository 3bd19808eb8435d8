#pragma once

#include <array>

#include "screens/store/EconomyScreens.h"

class AdPlayback;
class AdScreen;
class CollectionSection;
class GameManager;
class HallInfoPopup;
class HallListPopup;
class MainMenu;
class MatchStarter;
class MessagePopup;
class MinigameCard;
class NewVersionScreen;
class Node;
class OfferPopup;
class PlaySection;
class RateScreen;
class SettingsScreen;
class Toast;
class TopBar;
class TutorialOverlay;
class UiCanvas;
class UnlockScreen;
class World;

// Builds every screen before a match and on the way back to the menu, on one canvas, and binds
// them to the flow controller: the main menu (its root is the controller's menu screen) with its
// five sections, the top bar (the controller's top bar parts), the play section, the hall
// information, the hall list, the coin offers, the settings screen with the rate prompt and the
// ad screen, the leave-the-game question, the unlock screen, the new-version screen and the short
// message (the controller's pop-up). The managers are read through their running instances when the
// screens draw, so the menu works with them (signed in) and without them (playing offline, where
// PLAY is a practice match against the bot). Call it once the flow controller's scene and the
// managers are built.
class MenuScreens {
 public:
  // What the menu needs from the composition root.
  struct Inputs {
    UiCanvas* canvas = nullptr;       // the canvas to build on; nullptr makes one
    bool waitForRoomService = false;  // a room service is coming: PLAY waits for its client
    Node* cover = nullptr;  // a screen over everything at first (the intro): the menus wait
    AdPlayback* adPlayback = nullptr;  // the ads the game draws itself (the stand-in network)
  };

  // What was built.
  struct Parts {
    UiCanvas* canvas = nullptr;
    MatchStarter* starter = nullptr;
    MainMenu* menu = nullptr;
    TopBar* topBar = nullptr;
    PlaySection* play = nullptr;
    HallInfoPopup* hallInfo = nullptr;
    HallListPopup* hallList = nullptr;
    OfferPopup* offers = nullptr;
    SettingsScreen* settings = nullptr;
    RateScreen* rate = nullptr;
    AdScreen* ad = nullptr;
    MessagePopup* quit = nullptr;
    UnlockScreen* unlocks = nullptr;
    NewVersionScreen* newVersion = nullptr;
    Toast* toast = nullptr;
    CollectionSection* collection = nullptr;  // the collection section with its item screens
    MinigameCard* minigameCard = nullptr;
    TutorialOverlay* tutorial = nullptr;
    std::array<Node*, 5> comingSoon{};  // the cards of the sections still to come (play: none)
    EconomyScreens::Parts economy;      // the store section, the bag and spinner screens
  };

  // Builds the screens into the world and shows the menu on the play section.
  static Parts Build(World& world, GameManager& game, const Inputs& inputs);
};
