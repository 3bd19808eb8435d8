#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/DataValue.h"
#include "common/Log.h"
#include "platform/engine/Connection.h"

class GameWorld;
class HeadlessBackend;
class OnlineServices;
class CloudManager;
class DeviceSettings;
class FileSettings;
class ServerApp;
class World;

// The game as the window builds it (the online side, the game world with its notices, the
// device settings in their file), on the headless backend, against the embedded server or a
// server at url. Everything the player is told is kept as it is logged.
struct BrokenDataSession {
  explicit BrokenDataSession(const std::filesystem::path& folder, const std::string& url = "");
  ~BrokenDataSession();
  // Runs frames (with short real pauses, the cloud answers from its thread) until the condition
  // holds or the wall-clock limit passes; returns the condition. Game time runs slowly (5 ms a
  // frame), so no match against the bot ends and changes the progress while a test looks.
  bool RunUntil(const std::function<bool()>& condition, double wallSeconds = 15.0);
  // True once the player's document is applied.
  bool loaded() const;
  // The player's data store.
  CloudManager& cloud();
  // Every message shown to the player so far, joined; empty when none.
  std::string told() const;
  // The last lines logged, for a failure's message.
  std::string Transcript(size_t lines = 60) const;
  // Waits until every upload so far is answered and none is pending.
  bool Settle();

  LogCapture log;
  std::unique_ptr<FileSettings> settings;
  std::unique_ptr<OnlineServices> services;
  std::unique_ptr<GameWorld> game;
  World* world = nullptr;
  std::unique_ptr<HeadlessBackend> backend;
  int uploadsStarted = 0;
  int uploadsAnswered = 0;
  // The player's data as it was when it was loaded.
  DataMap loadedData;
  Connection started, answered, loadedSnapshot;
};

// The embedded server's database of a data folder, opened by a server of its own while the
// game is not running, for writing what a damaged or hostile store would hold.
class StoredData {
 public:
  explicit StoredData(const std::filesystem::path& dataFolder);
  ~StoredData();
  // The stored text of a document, nullopt when missing.
  std::optional<std::string> Get(const std::string& collection, const std::string& id);
  // Stores text as a document, unchecked.
  void Put(const std::string& collection, const std::string& id, const std::string& body);
  // The address of the server reading the database.
  std::string url() const;

 private:
  std::unique_ptr<ServerApp> app_;
};

// The backend on a loopback port of its own (accounts and documents), for the hostile server
// to stand in front of.
class BackendServer {
 public:
  explicit BackendServer(const std::filesystem::path& folder);
  ~BackendServer();
  std::string url() const;
  ServerApp& app() { return *app_; }

 private:
  std::unique_ptr<ServerApp> app_;
};
