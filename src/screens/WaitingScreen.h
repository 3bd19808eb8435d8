#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class AvatarView;
class GameManager;
class LobbyItemButtons;
class LobbyItemList;
class Node;
class UiButton;
class UiCanvas;
class UiLabel;

// The search for an opponent: the hall and its level, the player's own card beside the
// opponent's still turning avatars, the flow's status line (drawn once), a running clock since
// the search began, the players online, a tip, the selected skin, grip and special (each opens
// its list), the coins with the way to more, and the cancel button, which stops the
// search through the flow (an opponent who arrived meanwhile is still played). The bot comes as
// the flow's fallback decides. Its root is shown while the flow's waiting screen searches.
class WaitingScreen : public Behaviour {
 public:
  // Builds the screen under a parent filling the safe area; the root starts hidden. With a
  // canvas, the item buttons' list opens on it as a pop-up.
  static WaitingScreen* Build(Node* parent, GameManager& game, UiCanvas* canvas = nullptr);
  explicit WaitingScreen(GameManager& game) : game_(game) {}

  // Seconds since this search began.
  double SearchSeconds() const;

  UiLabel* hallText = nullptr;
  UiLabel* levelText = nullptr;
  UiLabel* statusText = nullptr;
  UiLabel* clockText = nullptr;
  UiLabel* playersText = nullptr;
  UiLabel* tipText = nullptr;
  UiLabel* coinsText = nullptr;
  UiLabel* yourName = nullptr;
  UiLabel* yourTrophies = nullptr;
  UiLabel* opponentName = nullptr;
  AvatarView* yourAvatar = nullptr;
  AvatarView* opponentAvatar = nullptr;
  UiButton* cancel = nullptr;
  UiButton* moreCoins = nullptr;      // the coin offers
  LobbyItemButtons* items = nullptr;  // the selected skin, grip and special
  LobbyItemList* itemList = nullptr;
  Node* coinsPill = nullptr;
  Node* playersRow = nullptr;
  Node* tipPanel = nullptr;  // hidden while there is no tip to give

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  // Shows what the flow's state holds now (each frame, and as the screen comes up).
  void Refresh();

  GameManager& game_;
  double startedAt_ = 0.0;
  double nextScroll_ = 0.0;
  std::string tip_;
  Connection cancelled_;
  Connection moreCoinsClicked_;
  bool built_ = false;
};
