#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/NetValue.h"

// Why the connection to the room service ended.
enum class DisconnectCause {
  None,
  ExceptionOnConnect,    // the service could not be reached, or the handshake never finished
  Exception,             // the network failed while connected (socket error, unreadable data)
  ServerTimeout,         // the service stopped answering
  ServerFull,            // too many players on the service
  VersionMismatch,       // the service runs another game version
  AuthenticationFailed,  // the account token was refused
  DroppedByServer,       // the service dropped this client (bad messages, flooding, shutdown)
  ClientDisconnect,      // this client disconnected on purpose
};

// The client's state towards the service.
enum class ClientState {
  Disconnected,
  Connecting,         // reaching a region, measuring regions, or authenticating
  ConnectedToMaster,  // connected and in no room: ready for matchmaking
  Joining,            // a random join, a creation or a join by name is under way
  Joined,             // in a room
  Leaving,            // leaving the room, staying connected
  Disconnecting,      // closing the connection
};

// Why a random join, a creation or a join by name failed.
enum class JoinFailure : uint8_t {
  None = 0,
  NoMatchFound = 1,    // no open, visible room with those properties and that size
  RoomNotFound = 2,    // no room of that name
  RoomClosed = 3,      // the room is not open
  RoomFull = 4,        // the room holds its maximum of players
  NameTaken = 5,       // a room of that name already exists
  InvalidRequest = 6,  // the request itself was unusable (bad options, already in a room)
};

// Which request a join failure answers.
enum class JoinRequest : uint8_t { Random = 1, Create = 2, ByName = 3 };

// Who receives a remote call: the other players only, or everyone including the sender
// (the sender runs its own copy at once).
enum class RpcTarget { Others, All };

// Options of a new room.
struct RoomOptions {
  int maxPlayers = 2;
  bool visible = true;  // found by random joins
  bool open = true;     // anyone may join
  NetProps customProperties;
  std::vector<std::string> propertiesForMatchmaking;  // keys a random join may match on
};

// A player in a room as the service knows it.
struct RoomPlayer {
  int actor = 0;  // number within the room, from 1, never reused in that room
  std::string nickname;
  std::string userId;  // the account the service authenticated for this player
  bool operator==(const RoomPlayer&) const = default;
};

// The current room as last reported by the service.
struct RoomState {
  std::string name;
  int maxPlayers = 2;
  bool open = true;
  bool visible = true;
  NetProps customProperties;
  std::vector<std::string> propertiesForMatchmaking;
  int masterActor = 0;
  std::vector<RoomPlayer> players;

  // Players in the room now.
  int playerCount() const { return static_cast<int>(players.size()); }
  // The player with that actor number, or nullptr.
  const RoomPlayer* Find(int actor) const;
};

// One listener of the service: a region code ("eu", "us", ...) with its address.
struct RegionEndpoint {
  std::string region;
  std::string host;
  uint16_t port = 0;
};

// Readable names for log lines.
const char* DisconnectCauseName(DisconnectCause cause);
const char* ClientStateName(ClientState state);
const char* JoinFailureName(JoinFailure failure);
