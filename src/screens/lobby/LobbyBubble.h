#pragma once

#include <string>

class Node;
class Sprite;
class UiLabel;

// A speech bubble over a player's card in the private lobby: a light bubble with a short dark
// line ("Ready?", "Sure!", "No thanks!"), or a hall asked for with its picture beside its name.
class LobbyBubble {
 public:
  // Builds a hidden bubble under a parent, centred at a point of it.
  static LobbyBubble Build(Node* parent, const char* name, float x, float y);

  // Shows a line in the bubble (with a hall's picture when one is named), or hides it when
  // shown is false.
  void Show(bool shown, const std::string& line, const std::string& hallPicture = {});

  Node* node = nullptr;
  UiLabel* text = nullptr;
  Sprite* hall = nullptr;
};
