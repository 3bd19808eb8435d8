#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

class Node;
class Sprite;
class Text;

// One of the five chat slots on the chat screen; its slot number is its place among its siblings.
class SelectedChatElement : public Component {
 public:
  // The slot this element stands for.
  int SlotNumber() const;
  // Marks the slot when it is the one being filled, and shows the line of the pack it holds.
  void UpdateVisuals(int currentlySelectingChatForSlot);

  Text* messageText = nullptr;
  Sprite* slotImage = nullptr;
  Color selectedColor = Color::FromBytes(255, 214, 64);
  Color unselectedColor = Color::White();
  Node* selectedHolder = nullptr;
};
