#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Connection.h"

class Node;
class UiBadge;
class UiButton;
class UiLabel;
class UiScrollList;

// The quick messages: the five slots a match offers, one of them being chosen for (marked), and
// under them the messages the player owns; pressing a message puts it into the slot being
// chosen for. The last row leads to more chat packs.
class ChatList {
 public:
  static constexpr int kSlots = 5;

  explicit ChatList(Node* parent);

  void Redraw();
  void SetShown(bool shown);
  // Chooses the slot the next message goes into.
  void PressSlot(int slot);
  // Puts an owned message into the slot being chosen for.
  void PressChat(int chat);

  struct Row {
    Node* node = nullptr;
    UiButton* button = nullptr;
    UiLabel* text = nullptr;
    Node* mark = nullptr;  // the slot being chosen for, or the message in it
    UiBadge* newTag = nullptr;
  };
  UiScrollList* list = nullptr;
  std::vector<Row> slots;
  std::vector<Row> chats;  // by chat index
  UiButton* more = nullptr;
  int selectingSlot = 0;  // the slot being chosen for
  std::function<void()> onMore;

 private:
  std::vector<Node*> allRows_;  // every row in its order, headings too
  Node* spare_ = nullptr;       // the rows not offered
  std::vector<Connection> clicked_;
};
