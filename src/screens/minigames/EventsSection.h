#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class GameManager;
class Node;
class UiButton;

// The menu's events section: a card for each minigame (Targets, Robots, the bag hunt) with its
// picture, what it pays and its price; a tap opens the minigame's entry card in its hall.
class EventsSection : public Behaviour {
 public:
  // The minigames offered, in the section's order.
  static constexpr const char* kMinigames[] = {"Targets", "Robots", "BagHunt"};

  // Builds the section's cards into the page.
  static EventsSection* Build(Node* page, GameManager& game);

  // The cards, in the order of kMinigames.
  std::vector<UiButton*> cards;

 private:
  std::vector<Connection> taps_;
};
