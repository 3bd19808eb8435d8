#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Connection.h"

class ItemCard;
class Node;
class UiLabel;
class UiScrollList;

// One item kind's list in the collection: a card per item in a scrolling grid of three columns
// (one wide column for the line-ups), ordered as the collection sorts it (owned first, then the
// rarer, then by index). A press on a card is handed to onPress with the card's item.
class ItemGrid {
 public:
  ItemGrid(Node* parent, std::string type);

  // Redraws every card from the collection, in the sorted order.
  void Redraw();
  // Shows or hides the list.
  void SetShown(bool shown);

  const std::string& type() const { return type_; }
  // The item each card shows, top-left to bottom-right, as last drawn.
  const std::vector<int>& order() const { return order_; }
  // The card showing an item, or nullptr.
  ItemCard* CardOf(int index) const;

  UiScrollList* list = nullptr;
  UiLabel* title = nullptr;  // "Choose a Racket for Attack"
  std::vector<ItemCard*> cards;
  std::function<void(const std::string& type, int index)> onPress;

 private:
  std::string type_;
  std::vector<int> order_;
  std::vector<Connection> clicked_;
};
