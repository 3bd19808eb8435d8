#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/rooms/FloodGuard.h"

// One region's listeners: `listeners` ENet hosts on consecutive ports from `port` (0: any free
// port), all serving the same rooms of that region.
struct RoomRegionListen {
  std::string region;
  uint16_t port = 0;
  int listeners = 1;
};

// How the room service runs.
struct RoomServerConfig {
  std::vector<RoomRegionListen> regions;
  std::string bindHost = "0.0.0.0";
  std::string gameVersion = "26";   // the only game version let in
  int maxPlayers = 10000;           // beyond this, connections are refused as server full
  int peersPerAddress = 256;        // connections one network address may hold at once
  double handshakeSeconds = 5.0;    // from connecting to the hello
  double tokenCheckSeconds = 10.0;  // from the hello to the token check's answer
  FloodLimits flood;
  int pollMilliseconds = 10;   // longest wait of the network thread when idle
  int turnMicroseconds = 500;  // shortest time between two turns of the network loop

  // Parses a region list such as "eu:5055,us:5056" or "eu:5055x4" (four listeners from 5055).
  // Every code must be a known region; nothing (with error set) otherwise.
  static std::optional<std::vector<RoomRegionListen>> ParseRegions(const std::string& text,
                                                                   std::string* error);
};
