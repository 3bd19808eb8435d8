#pragma once

#include <array>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class AvatarView;
class GameManager;
class Node;
class ScrollMenuSimplified;
class TournamentPairScript;
class UiButton;
class UiCanvas;
class UiLabel;

// The tournament screen over the menu: the stage's title, the bracket of 16 in seven columns
// on the pager's "Brackets" mode (the player's half in columns 0 to 3, the final in column 3,
// the other half mirrored in 4 to 6; a swipe goes from column to column), the play button
// ("Enter" for 5 cash, or "Continue"), the close button, the waiting panel while a match is
// searched, and the results with the placement and the rewards. It is the flow controller's
// tournament screen and draws the tournament manager; its buttons drive it.
class TournamentScreen : public Behaviour {
 public:
  static constexpr int kColumns = 7;

  // Builds the screen, hidden, on the canvas's pop-up layer, and makes it the flow controller's
  // tournament screen.
  static TournamentScreen* Build(UiCanvas& canvas, GameManager& game);

  // The screen's root (shown and hidden by the tournament manager).
  Node* root = nullptr;
  UiCanvas* canvas = nullptr;
  GameManager* game = nullptr;
  UiLabel* title = nullptr;
  ScrollMenuSimplified* brackets = nullptr;
  std::array<std::vector<TournamentPairScript*>, kColumns> pairs;
  std::array<UiLabel*, kColumns> captions{};
  UiLabel* finalPrizes = nullptr;
  UiLabel* secondPrize = nullptr;
  std::array<UiLabel*, 2> finalists{};
  UiButton* play = nullptr;
  UiLabel* playLabel = nullptr;
  UiButton* close = nullptr;
  Node* waiting = nullptr;
  AvatarView* waitingYou = nullptr;
  UiLabel* waitingYourName = nullptr;
  UiLabel* waitingOpponent = nullptr;
  UiButton* cancel = nullptr;
  Node* results = nullptr;
  UiLabel* placement = nullptr;
  std::array<Node*, 2> rewardCards{};
  std::array<UiLabel*, 2> rewardTexts{};
  UiButton* resultsClose = nullptr;
  Connection cardClicked;  // the events section's card opens the screen

  void Update() override;

 private:
  void Redraw();
  int drawn_ = -1;
  int scrolled_ = 0;
  Connection playClicked_, closeClicked_, cancelClicked_, resultsClicked_;
};
