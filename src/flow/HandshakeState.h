#pragma once

#include <memory>

#include "common/DataValue.h"
#include "flow/OpponentInfo.h"

class RoomClient;
class RoomMatchNetwork;

// The exchange before a match: whether both players are there and the opponent's profile has
// arrived, who the opponent is (a bot's statistics and match history are made up), the phase of
// the pre-match sequence, and the room link the exchange and the rally calls go through.
struct HandshakeState {
  OpponentInfo opponent;
  bool bothPlayersJoined = false;
  bool gotInfoFromOpponent = false;
  // The opponent of the running exchange is a bot.
  bool opponentIsBot = false;
  // The statistics and match history made up for a bot opponent.
  DataValue botFakeStats = DataValue(DataMap{});
  DataList botFakeMatchHistory;
  // The waiting screen's avatars keep scrolling until the opponent is shown.
  bool spawnRandom = true;
  // The pre-match sequence is running.
  bool gameStartingPhase = false;
  bool isFirstMatchInLobby = false;
  // The room client the exchange and the rally calls go through (not owned), and the rally link.
  RoomClient* matchCallsClient = nullptr;
  std::shared_ptr<RoomMatchNetwork> rallyLink;
};
