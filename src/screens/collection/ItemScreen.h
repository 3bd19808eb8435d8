#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class ItemCard;
class Node;
class StatElementScript;
class Text;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// One item, over the collection: its card, rarity, level and copies, the special's description,
// a row per stat with its bar and the green share the next level adds (the rows count up one
// after another on an upgrade), the upgrade button with its price in coins (grey with the way
// to find copies when there is no spare one, a note when fully upgraded) and the equip button
// or the equipped mark. The collection manager holds what it shows; this draws it and presses
// its operations (upgrading with too few coins opens the coin offers there).
class ItemScreen : public Behaviour {
 public:
  static ItemScreen* Build(UiCanvas& canvas);

  // Opens the screen for an item.
  void Open(const std::string& type, int index);
  bool isOpen() const;
  // Closes it.
  void Close();

  struct StatRow {
    Node* node = nullptr;
    StatElementScript* script = nullptr;
    UiLabel* name = nullptr;
    UiLabel* value = nullptr;
    Text* levelText = nullptr;  // what the row's level-up writes; the value shows it
    UiLabel* next = nullptr;    // the next level's "+1"
  };
  UiPopup* popup = nullptr;
  ItemCard* card = nullptr;
  UiLabel* title = nullptr;
  UiLabel* rarity = nullptr;
  Node* rarityBack = nullptr;
  UiLabel* level = nullptr;
  UiLabel* maxLevel = nullptr;
  UiLabel* copies = nullptr;
  UiLabel* description = nullptr;
  std::array<StatRow, 4> rows;
  UiButton* upgrade = nullptr;        // coins for the next level
  UiButton* upgradeLocked = nullptr;  // no spare copy: how to find one
  UiLabel* fullyUpgraded = nullptr;
  UiButton* equip = nullptr;
  UiLabel* equippedMark = nullptr;
  UiButton* buyGrips = nullptr;  // ten more of a grip for cash
  UiButton* close = nullptr;

  // Told after an item was equipped or upgraded (the collection redraws).
  std::function<void()> onChanged;

  void Update() override;

 private:
  void Draw();
  std::string type_;
  int index_ = 0;
  float pulse_ = 0.0f;  // seconds left of the card's swell after an upgrade
  Connection upgradeClicked_, lockedClicked_, equipClicked_, closeClicked_, buyClicked_,
      rowClicked_[4];
};
