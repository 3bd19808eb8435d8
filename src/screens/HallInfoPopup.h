#pragma once

#include "economy/HallCatalogue.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class Node;
class UiButton;
class UiCanvas;
class UiImage;
class UiLabel;
class UiPopup;

// The information of a hall, over the menu: its picture, the points a match is played to, the
// ball's speed, the prize, the bag won there and what a win gives and a loss takes against the
// hall's trophy limit. It shows what the hall manager's hall info holds while that is open, and
// closing it closes the hall manager's too. Without a hall manager it is opened for a hall
// directly.
class HallInfoPopup : public Behaviour {
 public:
  static HallInfoPopup* Build(UiCanvas& canvas);

  // Opens the information of a hall without a hall manager.
  void OpenFor(int hall);
  bool isOpen() const;

  UiPopup* popup = nullptr;
  UiLabel* title = nullptr;
  UiImage* logo = nullptr;
  UiLabel* points = nullptr;
  UiLabel* speed = nullptr;
  UiLabel* prize = nullptr;
  UiImage* bag = nullptr;
  UiLabel* bagName = nullptr;
  UiLabel* win = nullptr;
  UiLabel* loss = nullptr;
  UiLabel* total = nullptr;
  Node* barFill = nullptr;
  UiButton* close = nullptr;

  void Update() override;

 private:
  void Draw(int hall);
  HallCatalogue fallback_;
  int openHall_ = -1;  // the hall opened without a hall manager
  Connection closeClicked_;
  Connection closed_;
};
