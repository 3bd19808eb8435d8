#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class LeaderboardRow;
class MessagePopup;
class Node;
class UiButton;
class UiCanvas;
class UiLabel;
class UiScrollList;

// The leaderboard section of the main menu: this week's board of coin winnings (the 50 best,
// with their avatars, names and winnings), the number of competitors, the cash prizes of the top
// three, the player's own row with the place (estimated outside the 50) pinned under the list,
// and the rules. Entering the section fetches the board (at most every 3 minutes, at once after
// a won match). It draws the leaderboard manager; without one (offline) it says how to join.
class LeaderboardSection : public Behaviour {
 public:
  // Builds the section into a page's content; the rules pop-up goes on the canvas.
  static LeaderboardSection* Build(Node* page, UiCanvas& canvas);

  // The section was entered or left.
  void OnEnter();
  void OnLeave();

  UiCanvas* canvas = nullptr;
  Node* header = nullptr;
  UiLabel* title = nullptr;
  UiLabel* competitors = nullptr;
  UiLabel* prizes = nullptr;
  UiButton* rulesButton = nullptr;
  UiButton* lastWeekButton = nullptr;
  MessagePopup* rules = nullptr;
  UiScrollList* list = nullptr;
  std::vector<LeaderboardRow*> rows;
  LeaderboardRow* yourRow = nullptr;
  UiLabel* notice = nullptr;  // offline, or an empty board
  Connection sectionEntered;  // the menu's pager entered a section

  void Update() override;

 private:
  void Redraw();
  int drawn_ = -1;
  bool hadManager_ = false;
  Connection rulesClicked_;
  Connection lastWeekClicked_;
};
