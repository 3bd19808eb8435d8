#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class GameManager;
class Node;
class UiButton;
class UiLabel;
class UiTextField;

// The private match screen before the friend is there: create a room (its four-letter code then
// settles letter by letter, with buttons to copy and share it, while the screen waits for the
// friend), or type a friend's code and join. Refusals (no such room, closed, full) come as the
// flow's pop-up and status line, and the screen offers both ways again. Back leaves for the menu.
class PrivateRoomPanel : public Behaviour {
 public:
  // Builds the panel under a parent filling the safe area; the root starts hidden.
  static PrivateRoomPanel* Build(Node* parent, GameManager& game);
  explicit PrivateRoomPanel(GameManager& game) : game_(game) {}

  UiLabel* title = nullptr;
  UiLabel* status = nullptr;
  Node* createCard = nullptr;
  UiButton* create = nullptr;
  Node* codeRow = nullptr;  // the code of the room made, with copy and share
  UiLabel* code = nullptr;
  UiButton* copy = nullptr;
  UiButton* share = nullptr;
  Node* joinCard = nullptr;
  UiTextField* codeInput = nullptr;
  UiButton* join = nullptr;
  UiButton* back = nullptr;

  void Start() override;
  void Update() override;

 private:
  // Hands the typed code to the flow and joins it.
  void Join();

  GameManager& game_;
  Connection created_, copied_, shared_, joined_, submitted_, backed_;
};
