#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/DataValue.h"

class AuthService;
class CloudDatabase;
class CloudStack;
class EmbeddedServer;
class MainThreadQueue;

// Where the game's cloud lives.
struct GameCloudOptions {
  std::string serverUrl;             // "http://host:port"; empty starts the embedded server
  std::filesystem::path dataFolder;  // the player's data folder (token file, cache, embedded data)
  DataMap defaultSettings;           // remote settings the embedded server starts with
  std::vector<std::string>* notices = nullptr;   // what the player must hear of the start-up
  std::chrono::milliseconds requestTime{10000};  // the longest one request may take
};

// The game's cloud as the start-up makes it: the cloud client to the configured server or, when
// none is configured, to the embedded server it starts first. Answers are posted to the main
// thread queue, which must outlive this object.
class GameCloud {
 public:
  // Builds the cloud; nullptr after logging why (the embedded server did not start).
  static std::unique_ptr<GameCloud> Start(const GameCloudOptions& options,
                                          MainThreadQueue& mainThread);
  ~GameCloud();
  GameCloud(const GameCloud&) = delete;
  GameCloud& operator=(const GameCloud&) = delete;

  // The document database of the signed-in player.
  CloudDatabase& database();
  // The authentication service.
  AuthService& auth();
  // The server's address in use.
  const std::string& serverUrl() const;
  // The file that keeps the sign-in for this server (readable by the player only).
  std::filesystem::path signInFile() const;
  // True when the game runs its own embedded server.
  bool embedded() const { return embedded_ != nullptr; }

 private:
  GameCloud() = default;
  std::unique_ptr<EmbeddedServer> embedded_;  // made first, stopped last
  std::unique_ptr<CloudStack> client_;
};
