#pragma once

#include <vector>

class GameHistoryElement;
class Node;
class UiImage;
class UiLabel;
class UiScrollList;
class AvatarView;

// The player's last matches, the newest first: both players' avatars and names, the score in
// the winner's colours on a slot of the result's colour, and the hall's logo. With no match yet
// it says so.
class HistoryList {
 public:
  static constexpr int kRows = 20;

  explicit HistoryList(Node* parent);

  void Redraw();
  void SetShown(bool shown);

  struct Row {
    Node* node = nullptr;
    GameHistoryElement* element = nullptr;
    AvatarView* avatar1 = nullptr;
    AvatarView* avatar2 = nullptr;
    UiLabel* name1 = nullptr;
    UiLabel* name2 = nullptr;
    UiLabel* score = nullptr;
    UiImage* hall = nullptr;
  };
  UiScrollList* list = nullptr;
  std::vector<Row> rows;
  Node* empty = nullptr;  // "No matches yet"
  int shownCount = 0;

 private:
  Node* spare_ = nullptr;  // the rows not used
  std::vector<Node*> rowNodes_;
};
