/*
 * Runs a room service on a thread inside the game's process and returns it together with the
 * client settings that reach it. The overload taking a URL only wraps that URL in an HTTP verifier
 * and delegates.
 */
#include "app/EmbeddedRooms.h"

#include "common/Log.h"
#include "server/rooms/HttpTokenVerifier.h"

std::optional<EmbeddedRooms> StartEmbeddedRooms(std::shared_ptr<TokenVerifier> verifier,
                                                const std::string& gameVersion,
                                                const std::string& region) {
  RoomServerConfig config;
  config.bindHost = "127.0.0.1";
  config.regions = {{region, 0, 1}};
  config.gameVersion = gameVersion;
  config.maxPlayers = 64;
  EmbeddedRooms rooms;
  rooms.service = std::make_unique<RoomServiceThread>(config, std::move(verifier));
  if (!rooms.service->Start()) {
    Log::Error("Rooms: the in-process service did not start");
    return std::nullopt;
  }
  // The endpoints are read from the running service, so this has to come after Start has
  // succeeded.
  rooms.clientConfig.regions = rooms.service->endpoints();
  return rooms;
}

std::optional<EmbeddedRooms> StartEmbeddedRooms(const std::string& accountsUrl,
                                                const std::string& gameVersion,
                                                const std::string& region) {
  return StartEmbeddedRooms(std::make_shared<HttpTokenVerifier>(accountsUrl), gameVersion, region);
}
