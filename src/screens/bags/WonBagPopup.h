#pragma once

#include <array>

#include "platform/engine/Behaviour.h"

class Node;
class UiCanvas;
class UiImage;
class UiLabel;
class UiPopup;

// The short pop-up after a won match, drawn from the bags manager's won-bag pop-up: the four bag
// slots with the bag just won bright and swelling in its slot, the other bags faint and the
// empty slots marked empty. It comes and goes with the manager's pop-up.
class WonBagPopup : public Behaviour {
 public:
  static WonBagPopup* Build(UiCanvas& canvas);

  bool isOpen() const;

  struct Slot {
    Node* node = nullptr;
    UiImage* bag = nullptr;
    UiLabel* empty = nullptr;
  };
  UiPopup* popup = nullptr;
  UiLabel* name = nullptr;
  std::array<Slot, 4> slots;

  void Update() override;

 private:
  float clock_ = 0.0f;
};
