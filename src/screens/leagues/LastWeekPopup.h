#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class AvatarView;
class LeaderboardRow;
class Node;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// Last week's final board, shown at the first sign-in after the week (and from the
// leaderboard's clock button): the top three on a podium with their avatars, names and
// winnings, the number of competitors, and either the player's own row or, for a top-three
// place, the congratulation with the cash prize. Its button (and Back) closes it, which collects
// a prize shown. It follows the leaderboard manager's last-week screen.
class LastWeekPopup : public Behaviour {
 public:
  static LastWeekPopup* Build(UiCanvas& canvas);

  UiPopup* popup = nullptr;
  std::array<Node*, 3> podium{};
  std::array<AvatarView*, 3> avatars{};
  std::array<UiLabel*, 3> names{};
  std::array<UiLabel*, 3> scores{};
  UiLabel* competitors = nullptr;
  Node* congrats = nullptr;
  UiLabel* congratsText = nullptr;
  UiLabel* prizeText = nullptr;
  LeaderboardRow* yourRow = nullptr;
  UiButton* close = nullptr;
  UiLabel* closeLabel = nullptr;

  void Update() override;

 private:
  void Closed();
  int drawn_ = -1;
  Connection clicked_;
  Connection closed_;
};
