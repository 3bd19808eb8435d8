#pragma once

#include <string>
#include <vector>

class AccountService;
class DocumentStore;
class HttpService;
class Metrics;
class ServerConfig;

// One option a module reads, for --help.
struct ServerOption {
  std::string key;
  std::string fallback;
  std::string help;
};

// What the server hands every module when it starts: the settings, the shared HTTP service
// (for routes), the metrics, the database, and the accounts' token check (callable in-process,
// so a module that speaks another protocol can still tell who a player is).
struct ServerContext {
  const ServerConfig& config;
  HttpService& http;
  Metrics& metrics;
  DocumentStore& store;
  AccountService& accounts;
};

// A part of the backend (accounts, documents, rooms). The server starts every enabled module
// in the order they were added and stops them in reverse order.
class ServerModule {
 public:
  virtual ~ServerModule() = default;
  // The module's name, as "--modules" lists it.
  virtual std::string Name() const = 0;
  // The options the module reads, for --help.
  virtual std::vector<ServerOption> Options() const { return {}; }
  // Sets the module up and registers its routes; false (after logging why) stops the server.
  virtual bool Start(ServerContext& context) = 0;
  // Stops the module's own background work; called before the HTTP service stops.
  virtual void Stop() {}
};
