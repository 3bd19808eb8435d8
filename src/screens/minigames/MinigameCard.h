#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class GameManager;
class Node;
class ScoreHandler;
class UiButton;
class UiCanvas;
class UiLabel;

// The minigame's card in its hall, drawn from the flow controller's minigame view: before an
// attempt its title, what it pays (or the Robots scores) and the play button with its price or
// "Free"; after one the coins won (counting up after a jackpot) or the score, then the replay
// and leave buttons. During an attempt only the live Robots score and, until the first shot,
// the skip button show.
class MinigameCard : public Behaviour {
 public:
  // Builds the card, hidden, on the canvas; it follows the controller's view each frame.
  static MinigameCard* Build(UiCanvas& canvas, GameManager& game, ScoreHandler* score);

  GameManager* game = nullptr;
  ScoreHandler* score = nullptr;
  Node* card = nullptr;
  UiLabel* title = nullptr;
  UiLabel* info = nullptr;
  UiLabel* result = nullptr;
  UiButton* play = nullptr;
  UiButton* leave = nullptr;
  UiButton* replay = nullptr;
  UiButton* skip = nullptr;
  UiLabel* liveScore = nullptr;

  void Update() override;

 private:
  std::vector<Connection> connections_;
};
