#pragma once

#include <string>
#include <vector>

#include "platform/engine/Color.h"

class Node;
class UiBadge;

// The collection screens' shared pieces: the rarity colours, the badges (red for something new,
// green for upgrades waiting), the press sound and the current line-up.
class CollectionLook {
 public:
  // The colour of a rarity (the utilities' table when it runs).
  static Color RarityColor(int rarity);
  // The word of a rarity ("Epic").
  static std::string RarityWord(int rarity);
  // A badge on the top-right corner of its parent: red, or green for upgrades; hidden at first.
  static UiBadge* Badge(Node* parent, std::string name, bool upgrade);
  // The click every press makes.
  static void Click();
  // The index of the current line-up.
  static int CurrentLineup();
  // Puts a scroll list's rows in order: the shown ones in the list, the others aside under
  // `spare` (an inactive node), where they take no room and the list does not switch them on.
  static void ArrangeRows(Node* content, Node* spare, const std::vector<Node*>& rows,
                          const std::vector<bool>& shown);
  // The word for an item type in a title ("Grip" for "Ball", "Special" for "Move").
  static std::string TypeWord(const std::string& type);
};
