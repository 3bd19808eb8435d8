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
// a prize shown. A podium place opens that winner's profile. It follows the leaderboard
// manager's last-week screen.
class LastWeekPopup : public Behaviour {
 public:
  static LastWeekPopup* Build(UiCanvas& canvas);

  UiPopup* popup = nullptr;
  std::array<Node*, 3> podium{};
  std::array<UiButton*, 3> podiumTaps{};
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

  // Opens the profile of last week's winner at a place (0 to 2), when one is shown there.
  void PressTop3(int place);

  void Update() override;

 private:
  void Closed();
  std::array<bool, 3> shown_{};  // a winner is drawn at the place
  std::array<Connection, 3> podiumTapped_;
  int drawn_ = -1;
  Connection clicked_;
  Connection closed_;
};
