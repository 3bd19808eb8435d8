#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Connection.h"

class AvatarView;
class Node;
class UiButton;
class UiBadge;
class UiLabel;
class UiScrollList;

// The avatars, the unlocked ones first: each row shows the avatar, its name, what unlocks it as
// a sentence with the progress made and a bar of it, the equipped mark and the new tag. A locked
// avatar is faded (and the two secret ones are not shown until they are reached); pressing an
// unlocked one wears it.
class AvatarList {
 public:
  explicit AvatarList(Node* parent);

  // Redraws the rows from the player's statistics, in the sorted order.
  void Redraw();
  void SetShown(bool shown);
  // Wears the avatar of a row when it is unlocked.
  void Press(int avatar);

  struct Row {
    Node* node = nullptr;
    UiButton* button = nullptr;
    AvatarView* avatar = nullptr;
    UiLabel* name = nullptr;
    UiLabel* requirement = nullptr;
    Node* bar = nullptr;
    Node* equipped = nullptr;
    UiBadge* newTag = nullptr;
  };
  UiScrollList* list = nullptr;
  std::vector<Row> rows;
  const std::vector<int>& order() const { return order_; }
  std::function<void()> onChanged;

 private:
  std::vector<int> order_;
  Node* spare_ = nullptr;  // the rows not shown
  std::vector<Node*> rowNodes_;
  std::vector<Connection> clicked_;
};
