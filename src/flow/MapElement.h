#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class Animator;
class Node;

// A hall card of the menu, one per hall or mode: selecting it makes the hall current (or opens
// the tournament screen or a minigame), its play button starts a public search and its info
// button opens the hall information.
class MapElement : public Behaviour {
 public:
  // The card is first shown: its ticket is not selected.
  void Start() override;

  // The card was built for a hall: keeps its index.
  void OnBuild(int index);
  // Selects the card.
  void SelectMap();
  // Starts a public search in the card's hall.
  void PlayMap();
  // Opens the hall information of the card's hall.
  void PressInfo();
  // Shows the card as not selected.
  void UnselectMap();

  std::string gameMode = "Normal";  // "Normal", "Tournament", "Targets", "BagHunt", "Robot"
  int globalIndex = 0;              // the hall number
  Animator* ticketAnimator = nullptr;
  Node* newTag = nullptr;
  Node* ticketGuideHand = nullptr;
};
