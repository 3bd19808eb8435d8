#pragma once

#include <functional>
#include <string>

#include "economy/HallCatalogue.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class BagSlotRow;
class GameManager;
class HallCard;
class HallInfoPopup;
class HallListPopup;
class LobbyItemButtons;
class LobbyItemList;
class MatchStarter;
class Node;
class OfferPopup;
class UiButton;
class UiCanvas;
class UiLabel;

// What a press on PLAY came to.
enum class PlayAnswer {
  Started,      // the search (or the bot match) was asked for
  Busy,         // a search or a match is already running
  Stopped,      // the new-version screen stops play
  SigningIn,    // the player's data is not there yet
  Locked,       // the trophy record does not open the hall
  Closed,       // the hall is not offered online now
  TooFewCoins,  // the entry fee cannot be paid: the offers open
};

// The play section of the main menu: the current hall's card (arrows and swipes go through the
// halls, its info button opens the hall's information), the hall list, the PLAY button with the
// hall's entry fee on it, the selected skin, grip and special (each opens its list), the
// spinner's side button and the four bag slots. PLAY starts the
// search through the match starter only for a hall that is open, offered and paid for; otherwise
// it says why, and too few coins open the coin offers.
class PlaySection : public Behaviour {
 public:
  // The parts of the menu the section works with.
  struct Parts {
    GameManager* game = nullptr;
    MatchStarter* starter = nullptr;
    UiCanvas* canvas = nullptr;
    HallInfoPopup* hallInfo = nullptr;
    HallListPopup* hallList = nullptr;
    OfferPopup* offers = nullptr;
  };

  // Builds the section into a page's content.
  static PlaySection* Build(Node* page, const Parts& parts);

  // Shows a hall on the card (the one PLAY plays).
  void ShowHall(int hall);
  // Goes to the neighbouring hall shown in the menus (-1 or +1); false at either end.
  bool StepHall(int direction);
  // The hall on the card.
  int selectedHall() const { return selectedHall_; }
  // PLAY: starts the search for the hall on the card, or says why not; the lobby's "Play again"
  // asks the same.
  PlayAnswer PressPlay();
  // "Play with a friend": the private match screen (create a room or join one by its code).
  void PlayWithFriend();
  // The play tab was entered: the hall list is redrawn and the bag slots refreshed.
  void OnEnter();
  // The halls a player may page through, in hall order.
  bool Listed(int hall) const;
  // The spinner's side button (without it the button says the spinner is still to come).
  std::function<void()> onSpinner;

  Parts parts;
  HallCard* card = nullptr;
  UiButton* play = nullptr;
  UiLabel* playLabel = nullptr;
  UiLabel* feeLabel = nullptr;
  Node* hint = nullptr;  // "you need more coins" over PLAY
  UiLabel* hintLabel = nullptr;
  UiButton* spinner = nullptr;
  UiButton* listButton = nullptr;
  UiButton* friends = nullptr;  // "Play with a friend"
  UiButton* retry = nullptr;    // the halls-disabled notice's retry
  BagSlotRow* bags = nullptr;
  LobbyItemButtons* items = nullptr;  // the selected skin, grip and special, above PLAY
  LobbyItemList* itemList = nullptr;  // the list they open, on the canvas
  Node* middle = nullptr;             // the space between the top bar and PLAY, where the card sits

  void Update() override;

 private:
  // Tells the player something in the flow controller's pop-up message.
  void Tell(const std::string& message);
  void Refresh();

  HallCatalogue fallback_;  // the hall table when the game has no hall manager
  int selectedHall_ = 0;
  Connection playClicked_;
  Connection spinnerClicked_;
  Connection listClicked_;
  Connection friendsClicked_;
  Connection retryClicked_;
};
