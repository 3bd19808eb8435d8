#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "protocol/NetValue.h"
#include "protocol/RoomTypes.h"

class WireReader;
class WireWriter;

// The messages of the room protocol. Every message travels on the one reliable ordered channel
// and starts with its kind byte. Client messages have kinds below 64, service messages from 64.
namespace RoomMessages {

enum Kind : uint8_t {
  kHello = 1,
  kPing = 2,
  kSetNickname = 3,
  kJoinRandom = 4,
  kCreateRoom = 5,
  kJoinRoom = 6,
  kLeaveRoom = 7,
  kSetRoomFlags = 8,
  kRemoteCall = 9,
  kRequestStats = 10,
  kWelcome = 64,
  kPong = 65,
  kJoinedRoom = 66,
  kJoinFailed = 67,
  kPlayerEntered = 68,
  kPlayerLeft = 69,
  kLeftRoom = 70,
  kRoomFlags = 71,
  kRemoteCallFrom = 72,
  kStats = 73,
  kPlayerChanged = 74,
};

// Why the service closed a connection; sent as the transport's disconnect value (never 0,
// which stands for a time-out).
enum class DropCode : uint32_t {
  Shutdown = 1,
  VersionMismatch = 2,
  ServerFull = 3,
  AuthenticationFailed = 4,
  BadMessage = 5,
  Flooding = 6,
  HandshakeTimeout = 7,
};

// --- client to service ---
struct Hello {  // first message: who connects with which game
  uint8_t protocol = 0;
  std::string gameVersion;
  std::string nickname;
  std::string token;
};
struct Ping {  // region measurement; answered with the same nonce
  uint32_t nonce = 0;
};
struct SetNickname {
  std::string nickname;
};
struct JoinRandom {
  NetProps expected;
  uint8_t maxPlayers = 2;
};
struct CreateRoom {
  std::string name;  // empty: the service names the room
  RoomOptions options;
};
struct JoinRoom {
  std::string name;
};
struct LeaveRoom {};
struct SetRoomFlags {  // master client only
  bool setOpen = false;
  bool open = true;
  bool setVisible = false;
  bool visible = true;
};
struct RemoteCall {  // to the other players of the room
  std::string name;
  NetArgs args;
};
struct RequestStats {};

// --- service to client ---
struct Welcome {
  std::string userId;
  std::string region;
  int32_t regionPlayers = 0;
  int32_t servicePlayers = 0;
};
struct Pong {
  uint32_t nonce = 0;
};
struct JoinedRoom {
  RoomState room;
  int32_t localActor = 0;
};
struct JoinFailed {
  JoinRequest request = JoinRequest::Random;
  JoinFailure failure = JoinFailure::None;
  std::string message;
};
struct PlayerEntered {
  RoomPlayer player;
};
struct PlayerLeft {
  int32_t actor = 0;
  int32_t masterActor = 0;  // the master after the player left
};
struct LeftRoom {};
struct RoomFlags {
  bool open = true;
  bool visible = true;
};
struct RemoteCallFrom {
  int32_t senderActor = 0;
  std::string name;
  NetArgs args;
};
struct Stats {
  int32_t regionPlayers = 0;
  int32_t servicePlayers = 0;
};
struct PlayerChanged {
  RoomPlayer player;
};

using ClientMessage = std::variant<Hello, Ping, SetNickname, JoinRandom, CreateRoom, JoinRoom,
                                   LeaveRoom, SetRoomFlags, RemoteCall, RequestStats>;
using ServerMessage = std::variant<Welcome, Pong, JoinedRoom, JoinFailed, PlayerEntered, PlayerLeft,
                                   LeftRoom, RoomFlags, RemoteCallFrom, Stats, PlayerChanged>;

// The encoded message, or nothing when a value exceeds the protocol's limits.
std::optional<std::vector<uint8_t>> Encode(const ClientMessage& message);
std::optional<std::vector<uint8_t>> Encode(const ServerMessage& message);
// The decoded message, or nothing (with the reason in error) when the bytes are not a
// well-formed message within the limits.
std::optional<ClientMessage> DecodeClient(const uint8_t* data, size_t size, std::string* error);
std::optional<ServerMessage> DecodeServer(const uint8_t* data, size_t size, std::string* error);

// The service's relay form of a checked remote call: the kind byte of RemoteCallFrom, the
// sender's actor number, then the call's own bytes (name and arguments) unchanged.
std::vector<uint8_t> RelayRemoteCall(const uint8_t* data, size_t size, int32_t senderActor);

// Room names, nicknames and property keys: 1 to 32 bytes of clean text (nicknames may be empty).
bool IsValidRoomName(const std::string& name);

}  // namespace RoomMessages
