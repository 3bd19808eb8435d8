#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/EmbeddedRooms.h"
#include "platform/net/RoomClient.h"
#include "platform/net/enet/EnetRoomTransport.h"
#include "server/rooms/TokenVerifier.h"

// The room service's accounts of a lobby test: "token-1" is the game's player ("player-1"),
// any other token is the friend's ("friend-1").
class LobbyTokens : public TokenVerifier {
 public:
  std::optional<std::string> VerifyToken(const std::string& token) override {
    return token == "token-1" ? "player-1" : "friend-1";
  }
};

// The friend of a lobby test: a bare room client on the room service in this process that joins
// the game's private room by its code and tells who it is, as the friend's game would.
class LobbyFriend {
 public:
  explicit LobbyFriend(const RoomClientConfig& config) : client(MakeEnetRoomClient(config)) {
    client->SetAuthToken("token-friend");
    client->SetNickname("Gus");
    client->ConnectToRegion("eu", "26");
  }
  // Joins the room with the code once connected; true once asked.
  bool Join(const std::string& code) {
    client->Service();
    return client->state() == ClientState::ConnectedToMaster && client->JoinRoom(code);
  }
  // What the friend's game sends when both are in the room: its profile.
  void ShareProfile() {
    client->SendRemoteCall(RpcTarget::Others, "SharePlayerInformation",
                           {int32_t{0}, std::string("friend-1"), std::string("Gus"), int32_t{320},
                            int32_t{400}, int32_t{2}});
    client->Flush();
  }
  // The friend presses ready for a hall.
  void PressReady(int32_t hall) {
    client->SendRemoteCall(RpcTarget::Others, "OnOpponentWantsRematch", {hall});
    client->Flush();
  }

  std::unique_ptr<RoomClient> client;
};
