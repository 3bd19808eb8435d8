// tabletide-rooms: the room service alone, for a region server apart from the accounts.
//   tabletide-rooms --regions eu:5055 --accounts http://HOST:PORT [--bind 0.0.0.0]
//                   [--game-version 26] [--max-players 10000]
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "common/Log.h"
#include "server/rooms/HttpTokenVerifier.h"
#include "server/rooms/RoomServiceThread.h"

// Runs the room service until SIGTERM or SIGINT. Exits with 2 for a bad command line, 1 when the
// service cannot start and 0 after a normal stop.
int main(int argc, char** argv) {
  RoomServerConfig config;
  std::string regions = "eu:5055";
  std::string accounts;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string key = argv[i];
    std::string value = argv[i + 1];
    if (key == "--regions") {
      regions = value;
    } else if (key == "--accounts") {
      accounts = value;
    } else if (key == "--bind") {
      config.bindHost = value;
    } else if (key == "--game-version") {
      config.gameVersion = value;
    } else if (key == "--max-players") {
      // Text that is no number becomes 0 and is refused by the check for a positive limit below.
      config.maxPlayers = std::atoi(value.c_str());
    } else {
      std::cerr << "tabletide-rooms: unknown option " << key << "\n";
      return 2;
    }
  }
  // The program name plus whole pairs makes an odd count; "--bind" alone gives 2, and the loop
  // above has skipped it.
  if (argc % 2 == 0) {
    std::cerr << "tabletide-rooms: option " << argv[argc - 1] << " needs a value\n";
    return 2;
  }
  std::string error;
  auto parsed = RoomServerConfig::ParseRegions(regions, &error);
  if (!parsed || accounts.empty() || config.maxPlayers < 1) {
    std::cerr << "tabletide-rooms: "
              << (parsed ? "give --accounts and a positive --max-players" : error) << "\n";
    return 2;
  }
  config.regions = *parsed;

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Blocked before the service starts its threads, which inherit the mask; otherwise a signal
  // could reach one of them and end the process instead of waiting for sigwait.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  RoomServiceThread service(config, std::make_shared<HttpTokenVerifier>(accounts));
  if (!service.Start()) return 1;
  int received = 0;
  sigwait(&stopSignals, &received);
  Log::Info("rooms: stopping");
  // Stops the loop while the configuration and verifier are still in place, so players are
  // disconnected before the process exits.
  service.Stop();
  return 0;
}
