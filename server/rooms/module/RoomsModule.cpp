/*
 * Runs the room service inside the larger server. Start reads and checks the options, builds the
 * service with a verifier over the server's own accounts, opens the listeners and then registers
 * the counters. A bad option or a listener that cannot open makes Start return false.
 */
#include "server/rooms/module/RoomsModule.h"

#include <cstdlib>

#include "common/Log.h"
#include "server/http/Metrics.h"
#include "server/http/ServerConfig.h"
#include "server/rooms/module/AccountsTokenVerifier.h"

RoomsModule::~RoomsModule() {
  Stop();
}

std::vector<ServerOption> RoomsModule::Options() const {
  return {
      {"rooms-regions", "(off)",
       "turns the rooms on with region listeners, such as eu:5055,us:5056 (eu:5055x4: four "
       "listeners from 5055; port 0: any free port)"},
      {"rooms-bind", "(host)", "address the room listeners bind to"},
      {"rooms-game-version", "26", "the game version let into the rooms"},
      {"rooms-max-players", "10000", "players beyond this are refused as server full"},
      {"rooms-admit-busy", "0.9",
       "new players are refused as server full while the network thread was busier than this "
       "share of the last second"},
  };
}

bool RoomsModule::Start(ServerContext& context) {
  RoomServerConfig config;
  std::string error;
  auto regions =
      RoomServerConfig::ParseRegions(context.config.Get("rooms-regions", "eu:5055"), &error);
  auto maxPlayers = context.config.GetInt("rooms-max-players", 10000);
  if (!regions || !maxPlayers || *maxPlayers < 1) {
    // The region error is reported first; the player limit is named only when the regions parsed.
    Log::Error("rooms: " + (regions ? std::string("rooms-max-players is a positive number")
                                    : "rooms-regions: " + error));
    return false;
  }
  config.regions = *regions;
  // Without an address of its own, the rooms use the server's host setting.
  config.bindHost = context.config.Get("rooms-bind", context.config.Get("host", "127.0.0.1"));
  config.gameVersion = context.config.Get("rooms-game-version", "26");
  config.maxPlayers = static_cast<int>(*maxPlayers);
  std::string busy = context.config.Get("rooms-admit-busy", "0.9");
  char* end = nullptr;
  config.admitBusyShare = std::strtod(busy.c_str(), &end);
  // The whole text must be a number: "0.9" ends at the terminator, while "0.9x" stops at the x and
  // is refused.
  if (busy.empty() || *end != '\0' || config.admitBusyShare <= 0.0) {
    Log::Error("rooms: rooms-admit-busy is a share above 0, such as 0.9");
    return false;
  }
  service_ = std::make_shared<RoomServiceThread>(
      config, std::make_shared<AccountsTokenVerifier>(context.accounts));
  if (!service_->Start()) return false;
  // The metrics source holds only a weak pointer, so it does not keep the service alive; once the
  // service is gone it yields empty text.
  std::weak_ptr<RoomServiceThread> weak = service_;
  context.metrics.AddSource([weak] {
    auto service = weak.lock();
    return service ? service->MetricsText() : std::string();
  });
  return true;
}

void RoomsModule::Stop() {
  // Harmless after a failed Start or a second call, because the service ignores Stop when it is
  // not running.
  if (service_) service_->Stop();
}
