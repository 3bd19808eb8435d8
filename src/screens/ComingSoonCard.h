#pragma once

#include <string>

class Node;
class UiCanvas;

// The card a menu section shows while its screens are still to come: the section's picture, its
// name and one friendly line, under a "Coming soon" ribbon, centred between the top bar and the
// bottom bar.
class ComingSoonCard {
 public:
  // Builds the card into a page's content; returns the card's node.
  static Node* Build(Node* page, std::string icon, std::string title, std::string text);
};
