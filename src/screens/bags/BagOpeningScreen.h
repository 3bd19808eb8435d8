#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class BagRewardCard;
class Node;
class UiButton;
class UiCanvas;
class UiImage;
class UiLabel;
class UiPopup;

// The bag opening over everything, drawn from the bags manager's opening screen and its reward
// cards: the bag in its tier's colours spits its face-down cards, which fly to their places
// growing from nothing; a tap turns a card over, climbing the rarities up to the reward's own,
// and shows what it is (coins, cash or an item, marked new). Once every card is revealed a tap
// on the background closes the screen.
class BagOpeningScreen : public Behaviour {
 public:
  static constexpr size_t kCards = 6;
  // The cards' places are the manager's layout scaled to fit a phone's width.
  static constexpr float kPlaceScale = 0.78f;
  static constexpr float kCardScale = 0.86f;

  static BagOpeningScreen* Build(UiCanvas& canvas);

  bool isOpen() const;

  struct Card {
    Node* node = nullptr;
    UiButton* button = nullptr;
    Node* face = nullptr;  // what the revealed card shows
    UiImage* picture = nullptr;
    UiLabel* name = nullptr;
    UiLabel* amount = nullptr;
    UiLabel* rarity = nullptr;
    Node* newTag = nullptr;
    Node* flash = nullptr;  // the glow behind the bag's best possible find
    UiLabel* tapHint = nullptr;
    float turn = 0.0f;  // 0 face down, 1 turned over
  };
  UiPopup* popup = nullptr;
  UiButton* background = nullptr;
  UiImage* bag = nullptr;
  Node* halo = nullptr;
  Node* backdrop = nullptr;
  UiLabel* title = nullptr;
  UiLabel* tapToContinue = nullptr;
  std::array<Card, kCards> cards;

  // The canvas point of a card's middle as last drawn (for a finger to tap it).
  Node* CardNode(size_t k) const { return cards[k].node; }

  void Update() override;

 private:
  void Draw();
  void DrawCard(Card& view, const BagRewardCard& card, float dt);
  Connection backgroundClicked_, closed_;
  std::array<Connection, kCards> cardClicked_;
  float clock_ = 0.0f;
  int cardsOut_ = 0;        // cards the bag has spat so far
  float bagBounce_ = 0.0f;  // seconds left of the bag's jump as it spits one
};
