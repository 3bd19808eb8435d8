#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class LobbyItemList;
class Node;
class UiButton;
class UiImage;
class UiLabel;

// The lobby's compact item buttons: the selected skin (with the current line-up's name), grip
// (with its name and how many are left) and special (with its name). A press opens that kind's
// list from the lobby, where an owned item is equipped at once.
class LobbyItemButtons : public Behaviour {
 public:
  // Builds the row of three buttons filling a new node under parent; list is the pop-up the
  // buttons open (it must outlive the row).
  static LobbyItemButtons* Build(Node* parent, LobbyItemList* list);

  // Redraws the three buttons from the collection.
  void Redraw();

  struct Slot {
    std::string type;
    UiButton* button = nullptr;
    UiImage* thumbnail = nullptr;
    UiImage* overlay = nullptr;  // a skin's hair or hat
    UiLabel* title = nullptr;
    UiLabel* line = nullptr;
  };
  std::array<Slot, 3> slots;  // skin, grip, special
  LobbyItemList* list = nullptr;

  void Update() override;

 private:
  bool dirty_ = true;
  float refresh_ = 0.0f;
  std::vector<Connection> connections_;
};
