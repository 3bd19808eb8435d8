#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Connection.h"

class AvatarView;
class LeaderboardElement;
class Node;
class Sprite;
class UiButton;
class UiImage;
class UiLabel;

// One row of the weekly board on the screen: the place (a gold, silver or bronze trophy for the
// first three), the avatar, the name and the week's winnings with the coin, on a card that takes
// the player's own colour on the player's row. It draws a row of the leaderboard manager; a tap
// on a filled row opens that player's profile.
class LeaderboardRow : public Component {
 public:
  // Builds a row filling its parent.
  static LeaderboardRow* Build(Node* parent, std::string name);

  // Draws a row's data (its loading state too).
  void Show(const LeaderboardElement& element);
  // Opens the profile of the player drawn in the row, when it holds one (not loading, with a
  // user id); the profile closes by itself when `closeWith` goes away.
  void OpenProfile(const Node* closeWith) const;

  Sprite* card = nullptr;
  UiImage* medal = nullptr;
  UiLabel* place = nullptr;
  AvatarView* avatar = nullptr;
  UiLabel* name = nullptr;
  UiLabel* score = nullptr;
  UiImage* coin = nullptr;
  UiButton* tap = nullptr;  // the whole row

 private:
  // Who the row shows, as drawn last.
  std::string userId_;
  std::string username_;
  int avatarIndex_ = 0;
  bool loading_ = true;
  Connection tapped_;
};
