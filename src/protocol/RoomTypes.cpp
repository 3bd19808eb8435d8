/*
 * Looks up a player in a room snapshot by actor number and turns the protocol's enums into fixed
 * strings. The name functions share one shape: a switch without a default, then a fallback return
 * for a number that matches no enumerator.
 */
#include "protocol/RoomTypes.h"

// The result points into the players vector, so it dangles once that vector reallocates or the
// RoomState is gone. If two entries shared a number, the first would win.
const RoomPlayer* RoomState::Find(int actor) const {
  for (const RoomPlayer& player : players) {
    if (player.actor == actor) return &player;
  }
  return nullptr;
}

const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None:
      return "None";
    case DisconnectCause::ExceptionOnConnect:
      return "ExceptionOnConnect";
    case DisconnectCause::Exception:
      return "Exception";
    case DisconnectCause::ServerTimeout:
      return "ServerTimeout";
    case DisconnectCause::ServerFull:
      return "ServerFull";
    case DisconnectCause::VersionMismatch:
      return "VersionMismatch";
    case DisconnectCause::AuthenticationFailed:
      return "AuthenticationFailed";
    case DisconnectCause::DroppedByServer:
      return "DroppedByServer";
    case DisconnectCause::ClientDisconnect:
      return "ClientDisconnect";
  }
  // With no default in the switch, a compiler that warns about unhandled enumerators can point
  // here when a cause is added.
  return "Unknown";
}

const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected:
      return "Disconnected";
    case ClientState::Connecting:
      return "Connecting";
    case ClientState::ConnectedToMaster:
      return "ConnectedToMaster";
    case ClientState::Joining:
      return "Joining";
    case ClientState::Joined:
      return "Joined";
    case ClientState::Leaving:
      return "Leaving";
    case ClientState::Disconnecting:
      return "Disconnecting";
  }
  return "Unknown";
}

const char* JoinFailureName(JoinFailure failure) {
  switch (failure) {
    case JoinFailure::None:
      return "None";
    case JoinFailure::NoMatchFound:
      return "NoMatchFound";
    case JoinFailure::RoomNotFound:
      return "RoomNotFound";
    case JoinFailure::RoomClosed:
      return "RoomClosed";
    case JoinFailure::RoomFull:
      return "RoomFull";
    case JoinFailure::NameTaken:
      return "NameTaken";
    case JoinFailure::InvalidRequest:
      return "InvalidRequest";
  }
  // A raw byte cast to JoinFailure can hold a number such as 9, which matches no case and ends
  // here.
  return "Unknown";
}
