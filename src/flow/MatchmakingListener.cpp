/*
 * Forwards room events unchanged to the game controller and passes it the frame time for the bot
 * countdown. The controller pointer is used without a check, so it must be valid for as long as
 * events or updates arrive.
 */
#include "flow/MatchmakingListener.h"

#include "flow/GameManager.h"
#include "platform/net/RoomClient.h"

void MatchmakingListener::Listen(RoomClient* client) {
  // Leaving the old client first means that listening to the same client again does not register
  // twice. The old client must still exist at this point.
  if (client_) client_->RemoveListener(this);
  client_ = client;
  if (client_) client_->AddListener(this);
}

void MatchmakingListener::Update() {
  game_->UpdateBotTimer(deltaTime());
}

// Unregisters, so the client does not keep a pointer to a destroyed listener.
void MatchmakingListener::OnDestroy() {
  Listen(nullptr);
}

void MatchmakingListener::OnConnectedToMaster() {
  game_->OnConnectedToMaster();
}

void MatchmakingListener::OnJoinedRoom() {
  game_->OnJoinedRoom();
}

void MatchmakingListener::OnPlayerEnteredRoom(const RoomPlayer& player) {
  game_->OnPlayerEnteredRoom(player);
}

void MatchmakingListener::OnPlayerLeftRoom(const RoomPlayer& player) {
  game_->OnPlayerLeftRoom(player);
}

void MatchmakingListener::OnMasterClientSwitched(const RoomPlayer& newMaster) {
  game_->OnMasterClientSwitched(newMaster);
}

void MatchmakingListener::OnLeftRoom() {
  game_->OnLeftRoom();
}

void MatchmakingListener::OnJoinRandomFailed(JoinFailure failure, const std::string& message) {
  game_->OnJoinRandomFailed(failure, message);
}

void MatchmakingListener::OnCreateRoomFailed(JoinFailure failure, const std::string& message) {
  game_->OnCreateRoomFailed(failure, message);
}

void MatchmakingListener::OnJoinRoomFailed(JoinFailure failure, const std::string& message) {
  game_->OnJoinRoomFailed(failure, message);
}

void MatchmakingListener::OnDisconnected(DisconnectCause cause) {
  game_->OnDisconnected(cause);
}
