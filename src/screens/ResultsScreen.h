#pragma once

#include <array>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class AvatarView;
class GameManager;
class NextMatch;
class Node;
class Sprite;
class UiButton;
class UiLabel;

// The results after a match, drawn from the flow's results view as its reward sequence runs:
// the result and the score between both players (the winner marked), then the rewards as they
// come: the pot flowing into the coins, the trophies won or lost, the bag won (or the offer when
// every bag slot is taken), the results strip of this meeting. Once the flow shows the lobby's
// controls, "Play again" starts the next search (refused, with the reason, when the coins do
// not cover the entry fee) and "Menu" goes back to the menu's play section. Its root is shown
// while the flow's waiting screen holds the results.
class ResultsScreen : public Behaviour {
 public:
  // Builds the screen under a parent filling the safe area; the root starts hidden.
  static ResultsScreen* Build(Node* parent, GameManager& game, NextMatch& starter);
  ResultsScreen(GameManager& game, NextMatch& starter) : game_(game), starter_(starter) {}

  UiLabel* titleText = nullptr;
  UiLabel* scoreText = nullptr;
  UiLabel* yourName = nullptr;
  UiLabel* opponentName = nullptr;
  AvatarView* yourAvatar = nullptr;
  AvatarView* opponentAvatar = nullptr;
  Node* yourWinner = nullptr;
  Node* opponentWinner = nullptr;
  UiLabel* potText = nullptr;
  UiLabel* coinsText = nullptr;
  UiLabel* trophiesText = nullptr;
  UiLabel* trophyChangeText = nullptr;
  Node* potRow = nullptr;
  Node* coinsRow = nullptr;
  // The trophies' row is the flow's "top animation": the reward sequence shows it.
  Node* trophiesRow = nullptr;
  Node* bagRow = nullptr;
  Sprite* bagIcon = nullptr;
  UiLabel* bagText = nullptr;
  Node* slotsFull = nullptr;
  UiLabel* slotsFullText = nullptr;
  UiButton* openBag = nullptr;
  UiButton* discardBag = nullptr;
  Node* strip = nullptr;
  std::array<Sprite*, 10> dots{};
  UiLabel* stripYourWins = nullptr;
  UiLabel* stripOpponentWins = nullptr;
  UiLabel* noteText = nullptr;
  Node* buttons = nullptr;
  UiButton* playAgain = nullptr;
  UiButton* menu = nullptr;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Shows what the flow's state holds now (each frame, and as the screen comes up).
  void Refresh();
  void UpdateRewards();
  void UpdateBag();
  void UpdateStrip();

  GameManager& game_;
  NextMatch& starter_;
  // What the sequence showed stays shown for the rest of these results.
  bool trophyChangeSeen_ = false;
  std::string trophyChange_;
  bool bagSeen_ = false;
  int bagTier_ = 0;
  Connection playAgainClicked_;
  Connection menuClicked_;
  Connection openClicked_;
  Connection discardClicked_;
  // Where the pot's and the trophies' symbols fly while these results show.
  Node* potSpot_ = nullptr;
  Node* yourSpot_ = nullptr;
  Node* opponentSpot_ = nullptr;
  Node* trophySpot_ = nullptr;
  Node* trophyGoalBefore_ = nullptr;
  bool built_ = false;
};
