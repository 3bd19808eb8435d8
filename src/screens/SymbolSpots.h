#pragma once

#include <string>

#include "common/Vec2.h"

class Node;

// Where the flying coins and trophies of a match's screens start and land: the pot, both
// players and the trophies row. A spot is an invisible picture of the symbol, so that a symbol
// flying to it takes its look. The screen on show claims the collection's spots for itself.
class SymbolSpots {
 public:
  // An invisible picture of a symbol in the middle of a parent.
  static Node* Spot(Node* parent, const std::string& picture, Vec2 size);
  // The stakes fly from both players into the pot, the pot flies to the winner.
  static void ClaimPot(Node* pot, Node* yours, Node* opponents);
  // Trophies won fly from a place to a goal (nullptr keeps the goal); returns the goal they had
  // before.
  static Node* ClaimTrophies(Node* source, Node* goal);
};
