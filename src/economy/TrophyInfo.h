#pragma once

#include <string>

#include "platform/engine/Color.h"

class Node;
class Text;

// The trophy line of a hall, on the hall elements and the hall info screen: what a loss takes,
// what a win gives, and the trophies against the hall's limit with a bar.
class TrophyInfo {
 public:
  // Redraws the texts and the bar for a hall with the player's current trophies.
  void UpdateVisuals(int hall);
  // Binds the elements found below a holder by name ("TrophyLoss", "TrophyWin", "TrophyTotal"
  // texts and the "TrophyBar" node); missing ones stay unbound.
  void Bind(Node* holder);

  // The elements drawn, when bound.
  Text* lossText = nullptr;
  Text* winText = nullptr;
  Text* totalText = nullptr;
  Node* bar = nullptr;  // scaled in x to the filled part
  Color winColor = Color::FromBytes(120, 230, 110);
  Color maxedColor = Color::FromBytes(170, 176, 190);

  // What the last redraw decided.
  std::string lossString;
  std::string winString;
  Color winStringColor = Color::White();
  std::string totalString;
  float barFill = 0.0f;
};
