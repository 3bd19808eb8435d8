#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/DataValue.h"

class ServerApp;

// The embedded default: the backend's accounts and documents modules running inside the game on
// a free loopback port, with their SQLite database in the player's data folder. Used when no
// server is configured, so one command plays offline.
class EmbeddedServer {
 public:
  // Starts the modules; nullptr after logging why. defaultSettings (when not empty) becomes the
  // remote settings document, replacing what an earlier run left. A database SQLite finds
  // damaged is put aside and what can still be read of it copied into a fresh one; what the
  // player must hear of that is added to notices (when given).
  static std::unique_ptr<EmbeddedServer> Start(const std::filesystem::path& dataFolder,
                                               const DataMap& defaultSettings = {},
                                               std::vector<std::string>* notices = nullptr);
  ~EmbeddedServer();
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;

  // The address to talk to: "http://127.0.0.1:PORT".
  std::string url() const;

 private:
  EmbeddedServer() = default;
  std::unique_ptr<ServerApp> app_;
};
