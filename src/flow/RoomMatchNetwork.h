#pragma once

#include <string_view>

#include "match/MatchNetwork.h"

class RoomClient;

// The court's line to the other device over the room client: the four rally calls ("ShareHits",
// "ShareMovement", "Score", "EnteredHall") are sent through the room and their handlers
// registered on it. A call that arrives is unpacked by its wire types and handed to the court's
// checks (RallySync); a call of the wrong shape is dropped with one log line.
class RoomMatchNetwork : public MatchNetwork {
 public:
  // Registers the rally calls on the client and becomes the court's link.
  explicit RoomMatchNetwork(RoomClient& client);
  // Takes the rally calls off the client again.
  ~RoomMatchNetwork() override;
  RoomMatchNetwork(const RoomMatchNetwork&) = delete;
  RoomMatchNetwork& operator=(const RoomMatchNetwork&) = delete;

  bool InRoom() const override;
  bool ShareHits(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed, int specialMove,
                 int powerLevel) override;
  bool ShareMovement(Vec2 pos, int mode) override;
  bool Score(std::string_view player) override;
  bool EnteredHall() override;

 private:
  RoomClient& client_;
};
