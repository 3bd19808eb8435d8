#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Connection.h"

class Node;
class Sprite;
class UiBadge;
class UiButton;
class UiImage;
class UiLabel;

// One item of a collection list, drawn from the collection manager: the slot in the item's
// rarity colour, its picture, name and level, the copies held, a padlock and a dark picture when
// it is not owned, the equipped mark, the new tag and the upgrade badge (an arrow for one
// upgrade, the number for more). The line-up form shows a line-up's skin, racket, shoe and
// training with its name. On the item screen the card shows only the picture and its slot.
class ItemCard : public Component {
 public:
  // Builds a card filling its parent; pressing it announces pressed.
  static ItemCard* Build(Node* parent, std::string name);

  // Shows an item of a type (or line-up `index` for the type "Lineup").
  void Show(const std::string& type, int index, bool itemScreenCard = false);

  std::string type;
  int index = 0;
  UiButton* button = nullptr;
  Sprite* slot = nullptr;
  UiImage* picture = nullptr;
  UiImage* overlay = nullptr;      // a skin's hair or hat over its head
  Node* lineupPictures = nullptr;  // the line-up form's four pictures
  UiLabel* name = nullptr;
  UiLabel* level = nullptr;
  UiLabel* copies = nullptr;
  Node* lock = nullptr;
  Node* equipped = nullptr;
  UiBadge* newTag = nullptr;
  UiBadge* upgrades = nullptr;
  Node* maxed = nullptr;  // the fully upgraded star

 private:
  void ShowLineup(int lineup);
};
