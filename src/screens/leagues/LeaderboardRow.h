#pragma once

#include <string>

#include "platform/engine/Component.h"

class AvatarView;
class LeaderboardElement;
class Node;
class Sprite;
class UiImage;
class UiLabel;

// One row of the weekly board on the screen: the place (a gold, silver or bronze trophy for the
// first three), the avatar, the name and the week's winnings with the coin, on a card that takes
// the player's own colour on the player's row. It draws a row of the leaderboard manager.
class LeaderboardRow : public Component {
 public:
  // Builds a row filling its parent.
  static LeaderboardRow* Build(Node* parent, std::string name);

  // Draws a row's data (its loading state too).
  void Show(const LeaderboardElement& element);

  Sprite* card = nullptr;
  UiImage* medal = nullptr;
  UiLabel* place = nullptr;
  AvatarView* avatar = nullptr;
  UiLabel* name = nullptr;
  UiLabel* score = nullptr;
  UiImage* coin = nullptr;
};
