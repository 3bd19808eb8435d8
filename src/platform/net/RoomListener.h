#pragma once

#include <string>

#include "protocol/RoomTypes.h"

// Receives the room service's events on the main thread, between frames. Every handler has an
// empty default, so a listener overrides only what it answers.
class RoomListener {
 public:
  virtual ~RoomListener() = default;
  // Connected and authenticated: ready for matchmaking.
  virtual void OnConnectedToMaster() {}
  // This client is now in a room (created or joined).
  virtual void OnJoinedRoom() {}
  // Another player entered the current room.
  virtual void OnPlayerEnteredRoom(const RoomPlayer& /*player*/) {}
  // Another player left the current room.
  virtual void OnPlayerLeftRoom(const RoomPlayer& /*player*/) {}
  // The room's master client changed (its old master left).
  virtual void OnMasterClientSwitched(const RoomPlayer& /*newMaster*/) {}
  // This client left its room and stays connected.
  virtual void OnLeftRoom() {}
  // A random join found no room.
  virtual void OnJoinRandomFailed(JoinFailure /*failure*/, const std::string& /*message*/) {}
  // A room could not be created.
  virtual void OnCreateRoomFailed(JoinFailure /*failure*/, const std::string& /*message*/) {}
  // A join by name failed: not found, closed and full are told apart.
  virtual void OnJoinRoomFailed(JoinFailure /*failure*/, const std::string& /*message*/) {}
  // The connection ended; the room (when there was one) is still readable during this call.
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
};
