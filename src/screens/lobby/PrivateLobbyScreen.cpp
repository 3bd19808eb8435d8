/*
 * Switches between two panels built once under one root: the room panel while a player is missing,
 * the friends' lobby while both are connected.
 */
#include "screens/lobby/PrivateLobbyScreen.h"

#include "flow/GameManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiFactory.h"
#include "screens/lobby/FriendLobbyPanel.h"
#include "screens/lobby/PrivateRoomPanel.h"

PrivateLobbyScreen* PrivateLobbyScreen::Build(Node* parent, GameManager& game) {
  Node* root = UiFactory::Box(parent, "PrivateLobby");
  auto* screen = root->AddComponent<PrivateLobbyScreen>(game);
  screen->room = PrivateRoomPanel::Build(root, game);
  screen->lobby = FriendLobbyPanel::Build(root, game);
  root->SetActive(false);
  return screen;
}

// Sets both panels from one flag, so exactly one is active, and a lost connection brings the room
// panel back.
void PrivateLobbyScreen::Update() {
  const bool together = game_.AreBothPlayersConnected();
  room->node()->SetActive(!together);
  lobby->node()->SetActive(together);
}
