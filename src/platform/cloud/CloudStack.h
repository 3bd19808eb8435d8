#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

class AuthService;
class CloudDatabase;
class CloudSession;
class HttpAuthService;
class HttpCloudDatabase;
class HttpWorker;
class MainThreadQueue;

// Which server the cloud client talks to, and where it keeps what it remembers.
struct CloudOptions {
  std::string serverUrl;             // "http://host:port"
  std::filesystem::path dataFolder;  // the player's data folder (token file, cache)
  std::string serverKey;             // names the server the sign-in and cache belong to; empty:
                                     // the address (a server whose port changes needs a name)
  std::chrono::milliseconds requestTime{10000};  // the longest one request may take
};

// The game's cloud client as one object: the document database and the authentication service
// over one HTTP worker, to the server at the given address. Answers are posted to the main thread
// queue, which must outlive this object.
class CloudStack {
 public:
  // Builds the client; nullptr after logging why (no address given).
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

 private:
  CloudStack() = default;
  std::string serverUrl_;
  std::unique_ptr<CloudSession> session_;
  std::unique_ptr<HttpWorker> worker_;
  std::unique_ptr<HttpCloudDatabase> database_;
  std::unique_ptr<HttpAuthService> auth_;
};
