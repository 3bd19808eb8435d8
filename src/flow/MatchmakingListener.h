#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/net/RoomListener.h"

class GameManager;
class RoomClient;

// Hangs on the game controller's node while a room client is handed over: passes the room
// service's events to the controller and runs the bot fallback's countdown once per frame.
class MatchmakingListener : public Behaviour, public RoomListener {
 public:
  explicit MatchmakingListener(GameManager* game) : game_(game) {}

  // Listens to this client from now on (null: to none).
  void Listen(RoomClient* client);

  void Update() override;
  void OnDestroy() override;

  void OnConnectedToMaster() override;
  void OnJoinedRoom() override;
  void OnPlayerEnteredRoom(const RoomPlayer& player) override;
  void OnPlayerLeftRoom(const RoomPlayer& player) override;
  void OnMasterClientSwitched(const RoomPlayer& newMaster) override;
  void OnLeftRoom() override;
  void OnJoinRandomFailed(JoinFailure failure, const std::string& message) override;
  void OnCreateRoomFailed(JoinFailure failure, const std::string& message) override;
  void OnJoinRoomFailed(JoinFailure failure, const std::string& message) override;
  void OnDisconnected(DisconnectCause cause) override;

 private:
  GameManager* game_ = nullptr;
  RoomClient* client_ = nullptr;
};
