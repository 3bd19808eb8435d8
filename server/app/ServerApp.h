#pragma once

#include <memory>
#include <string>
#include <vector>

#include "server/http/Metrics.h"
#include "server/http/ServerConfig.h"
#include "server/http/ServerModule.h"

class AccountService;
class DocumentStore;
class HttpService;
class PlatformAccounts;

// The backend as one process: opens the database, builds the shared HTTP service and the
// accounts' token check, starts every enabled module (all of them unless "--modules" names
// some) and listens. The same object runs inside the game as the embedded default.
class ServerApp {
 public:
  explicit ServerApp(ServerConfig config);
  ~ServerApp();
  ServerApp(const ServerApp&) = delete;
  ServerApp& operator=(const ServerApp&) = delete;

  // Adds a module; modules start in the order they were added.
  void AddModule(std::unique_ptr<ServerModule> module);
  // Starts everything; false after logging why.
  bool Start();
  // Stops the modules in reverse order, then the HTTP service.
  void Stop();
  // The port the HTTP service listens on.
  int port() const;
  // The settings in force.
  const ServerConfig& config() const { return config_; }
  // The token check, for modules and tests in the same process.
  AccountService* accounts() { return accounts_.get(); }
  // The database, once started (the embedded default seeds the settings through it).
  DocumentStore* store() { return store_.get(); }
  // The usage text: the server's options and every module's.
  std::string Help() const;

 private:
  ServerConfig config_;
  Metrics metrics_;
  std::vector<std::unique_ptr<ServerModule>> modules_;
  std::vector<ServerModule*> started_;
  std::unique_ptr<DocumentStore> store_;
  std::unique_ptr<PlatformAccounts> platform_;
  std::unique_ptr<AccountService> accounts_;
  std::unique_ptr<HttpService> http_;
  std::unique_ptr<ServerContext> context_;
};
