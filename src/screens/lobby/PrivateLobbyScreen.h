#pragma once

#include "platform/engine/Behaviour.h"

class FriendLobbyPanel;
class GameManager;
class Node;
class PrivateRoomPanel;

// The flow's waiting screen in a private match: the room's code (create or join) until the
// friend is there, then the lobby of both friends between their matches. Its root is shown while
// the waiting screen holds a private match and no match is about to start.
class PrivateLobbyScreen : public Behaviour {
 public:
  // Builds both panels under a parent filling the safe area; the root starts hidden.
  static PrivateLobbyScreen* Build(Node* parent, GameManager& game);
  explicit PrivateLobbyScreen(GameManager& game) : game_(game) {}

  PrivateRoomPanel* room = nullptr;
  FriendLobbyPanel* lobby = nullptr;

  void Update() override;

 private:
  GameManager& game_;
};
