#pragma once

#include "platform/engine/Behaviour.h"

class AvatarView;
class GameManager;
class Node;
class UiLabel;

// The two players meeting before the match: the opponent's card above (its avatars turn over
// until the flow stops them on the opponent's), the player's own below, each with its name (the
// opponent's filtered) and trophies, the pot both stakes make, and the flow's status line. Its
// root is shown while the flow's waiting screen holds both players before the match.
class VersusScreen : public Behaviour {
 public:
  // Builds the screen under a parent filling the safe area; the root starts hidden.
  static VersusScreen* Build(Node* parent, GameManager& game);
  explicit VersusScreen(GameManager& game) : game_(game) {}

  UiLabel* hallText = nullptr;
  UiLabel* statusText = nullptr;
  UiLabel* yourName = nullptr;
  UiLabel* yourTrophies = nullptr;
  UiLabel* opponentName = nullptr;
  UiLabel* opponentTrophies = nullptr;
  UiLabel* potText = nullptr;
  AvatarView* yourAvatar = nullptr;
  AvatarView* opponentAvatar = nullptr;
  Node* potPill = nullptr;

  void OnEnable() override;
  void Update() override;

 private:
  // Shows what the flow's state holds now (each frame, and as the screen comes up).
  void Refresh();

  GameManager& game_;
  double nextScroll_ = 0.0;
  // Where the stakes fly from (both players) and to (the pot's coin).
  Node* potSpot_ = nullptr;
  Node* yourSpot_ = nullptr;
  Node* opponentSpot_ = nullptr;
  bool built_ = false;
};
