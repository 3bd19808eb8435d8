#pragma once

#include <string_view>

#include "common/Vec2.h"

// The court's line to the other device of a match between two people. The match sends through
// it and knows nothing of rooms or the network: the game's flow puts a room-backed link here
// when a room client exists, and with no link (bot matches, minigames, tests) nothing is sent.
class MatchNetwork {
 public:
  // The link of the running game, or nullptr.
  static MatchNetwork* instance;

  virtual ~MatchNetwork();

  // Whether this device is in a room with the other device.
  virtual bool InRoom() const = 0;
  // Sends the local player's hit ("ShareHits") and flushes it at once; false when not sent.
  virtual bool ShareHits(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed, int specialMove,
                         int powerLevel) = 0;
  // Sends the local figure's new target ("ShareMovement") and flushes it; false when not sent.
  virtual bool ShareMovement(Vec2 pos, int mode) = 0;
  // Sends a point to both devices ("Score"): this one runs it at once; false when not sent.
  virtual bool Score(std::string_view player) = 0;
  // Tells the other device that this one has entered the hall ("EnteredHall").
  virtual bool EnteredHall() = 0;
};
