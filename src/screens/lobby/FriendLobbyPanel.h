#pragma once

#include "economy/HallCatalogue.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"
#include "screens/lobby/LobbyBubble.h"

class AvatarView;
class GameManager;
class KitButton;
class Node;
class UiButton;
class UiLabel;

// The private lobby once both friends are in the room: both players with names, avatars and
// trophies, a bubble over each telling what that side did, a tick on the side that pressed
// ready, the hall with its fee (the host's arrows change it; the guest's arrows ask the host for
// another), the ready button ("Ready" before the first match, "Rematch" after; grey while the
// guest's second after a hall change runs or once pressed), the wins of this meeting, the last
// result, and the notice when the friend has left. Leave goes back to the menu. A player's card
// opens that player's profile.
class FriendLobbyPanel : public Behaviour {
 public:
  // Builds the panel under a parent filling the safe area; the root starts hidden.
  static FriendLobbyPanel* Build(Node* parent, GameManager& game);
  explicit FriendLobbyPanel(GameManager& game);

  // The hall the arrows go to from the current one (-1 or +1 in the halls both may play), or
  // -1 when there is none.
  int NeighbourHall(int direction) const;

  UiLabel* hallText = nullptr;
  UiLabel* levelText = nullptr;
  UiButton* previousHall = nullptr;
  UiButton* nextHall = nullptr;
  AvatarView* yourAvatar = nullptr;
  AvatarView* friendAvatar = nullptr;
  UiLabel* yourName = nullptr;
  UiLabel* friendName = nullptr;
  UiLabel* yourTrophies = nullptr;
  UiLabel* friendTrophies = nullptr;
  Node* yourTick = nullptr;
  Node* friendTick = nullptr;
  LobbyBubble yourBubble;
  LobbyBubble friendBubble;
  UiLabel* scoreText = nullptr;  // the wins of this meeting and the last result
  UiLabel* hint = nullptr;       // what the lobby waits for
  KitButton* ready = nullptr;
  UiLabel* readyLabel = nullptr;
  UiLabel* readyFee = nullptr;
  UiButton* leave = nullptr;
  UiButton* yourCard = nullptr;
  UiButton* friendCard = nullptr;
  Node* friendLeft = nullptr;

  void Start() override;
  void Update() override;

 private:
  // The arrows: the host changes the hall, the guest asks for it.
  void StepHall(int direction);
  // The name of a hall of the table.
  std::string HallNameOf(int hall) const;
  // Opens the profile of the player on a card (the friend's once known).
  void OpenProfile(bool friendCard);

  GameManager& game_;
  HallCatalogue fallback_;
  Connection previous_, next_, ready_, leave_, yourCard_, friendCard_;
};
