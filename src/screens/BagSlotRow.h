#pragma once

#include <array>
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class Node;
class UiButton;
class UiLabel;

// The play section's four bag slots, drawn from the bags kept in the player's data: an empty
// slot is drawn as an empty slot; a slot with a bag shows the bag in its tier's colour and its
// state: waiting to be started, the countdown of its opening, or "Ready" (the bag bobbing). A
// press on a slot is handed on (the bags manager's slot press).
class BagSlotRow : public Behaviour {
 public:
  static constexpr int kSlots = 4;

  // Builds the row under a parent (placed by the caller).
  static BagSlotRow* Build(Node* parent);

  std::function<void(int)> onPressed;  // a slot was pressed

  struct Slot {
    UiButton* button = nullptr;
    Node* bag = nullptr;
    UiLabel* state = nullptr;
    Node* timerIcon = nullptr;
  };
  std::array<Slot, kSlots> slots;

  // Whether a slot shows a bag.
  bool HoldsBag(int slot) const;

  void Update() override;

 private:
  std::array<Connection, kSlots> pressed_;
  float clock_ = 0.0f;
};
