#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/DataValue.h"

class AuthService;
class CloudDatabase;
class CloudSession;
class EmbeddedServer;
class HttpAuthService;
class HttpCloudDatabase;
class HttpWorker;
class MainThreadQueue;

// Where the game's cloud lives.
struct CloudOptions {
  std::string serverUrl;             // "http://host:port"; empty starts the embedded server
  std::filesystem::path dataFolder;  // the player's data folder (token file, cache, embedded data)
  DataMap defaultSettings;           // remote settings the embedded server starts with
};

// The game's cloud as one object: the document database and the authentication service over
// one HTTP worker, with the embedded server when no address is configured. Answers are posted to
// the main thread queue, which must outlive this object.
class CloudStack {
 public:
  // Builds the cloud; nullptr after logging why (the embedded server did not start).
  static std::unique_ptr<CloudStack> Start(const CloudOptions& options,
                                           MainThreadQueue& mainThread);
  ~CloudStack();
  CloudStack(const CloudStack&) = delete;
  CloudStack& operator=(const CloudStack&) = delete;

  CloudDatabase& database();
  AuthService& auth();
  // The server's address in use.
  const std::string& serverUrl() const { return serverUrl_; }
  // The file that keeps the sign-in for this server (readable by the player only).
  std::filesystem::path signInFile() const;
  // True when the game runs its own embedded server.
  bool embedded() const { return embedded_ != nullptr; }

 private:
  CloudStack() = default;
  std::unique_ptr<EmbeddedServer> embedded_;
  std::string serverUrl_;
  std::unique_ptr<CloudSession> session_;
  std::unique_ptr<HttpWorker> worker_;
  std::unique_ptr<HttpCloudDatabase> database_;
  std::unique_ptr<HttpAuthService> auth_;
};
