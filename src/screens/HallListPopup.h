#pragma once

#include <functional>
#include <vector>

#include "economy/HallCatalogue.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class Node;
class UiButton;
class UiCanvas;
class UiImage;
class UiLabel;
class UiPopup;
class UiScrollList;

// The list of every hall, over the menu, in the hall manager's order (open halls first, the
// highest fee first, then the locked ones): each row shows the hall's picture, name, entry fee
// and prize, and a padlock with the trophies it needs or its closed notice. A press on a row
// puts that hall on the play section's card and closes the list.
class HallListPopup : public Behaviour {
 public:
  static HallListPopup* Build(UiCanvas& canvas);

  // Opens the list, redrawn.
  void Open();
  bool isOpen() const;
  // The hall of each row, top to bottom, as last drawn.
  const std::vector<int>& order() const { return order_; }

  std::function<void(int)> onPick;  // a hall was chosen
  int current = -1;                 // the hall on the card, marked

  struct Row {
    Node* node = nullptr;
    UiButton* button = nullptr;
    UiImage* logo = nullptr;
    UiLabel* name = nullptr;
    UiLabel* fees = nullptr;
    Node* lock = nullptr;
    UiLabel* state = nullptr;
    Node* mark = nullptr;
  };
  UiPopup* popup = nullptr;
  UiScrollList* list = nullptr;
  std::vector<Row> rows;

  void Update() override;

 private:
  void Redraw();
  void Pick(size_t row);
  HallCatalogue fallback_;
  std::vector<int> order_;
  std::vector<Connection> clicked_;
  Connection closeClicked_;
};
