/*
 * Runs the real game and the real server inside one test process, so that a test can break stored
 * data between two runs of the game. A session builds the game and then moves only when RunUntil
 * runs frames; waiting for uploads goes through it too. Signals from the cloud store count uploads
 * started and answered, and Settle compares the two counts. The two server holders share
 * StartServer and keep a null pointer when it fails, which their methods, apart from direct access
 * to the server, answer with an empty result.
 */
#include "BrokenDataKit.h"

#include <thread>

#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "flow/GameManager.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"
#include "platform/settings/FileSettings.h"
#include "server/accounts/AccountsModule.h"
#include "server/app/ServerApp.h"
#include "server/documents/DocumentsModule.h"
#include "server/storage/DocumentStore.h"
#include "services/CloudManager.h"

namespace {

std::unique_ptr<ServerApp> StartServer(const std::filesystem::path& folder,
                                       const std::filesystem::path& database) {
  ServerConfig config;
  config.Set("host", "127.0.0.1");
  // Port 0 lets the system pick a free port, so servers running side by side do not collide; url()
  // asks the running server which one it got.
  config.Set("port", "0");
  config.Set("data-dir", folder.string());
  if (!database.empty()) config.Set("database", database.string());
  config.Set("modules", "accounts,documents");
  auto app = std::make_unique<ServerApp>(config);
  app->AddModule(std::make_unique<AccountsModule>());
  app->AddModule(std::make_unique<DocumentsModule>());
  if (!app->Start()) return nullptr;
  return app;
}

}  // namespace

BrokenDataSession::BrokenDataSession(const std::filesystem::path& folder, const std::string& url) {
  // As the window does: the online side first, then the settings, then the world.
  OnlineOptions online;
  online.serverUrl = url;
  online.dataFolder = folder;
  online.requestTime = std::chrono::milliseconds(1500);
  services = OnlineServices::Start(online);
  settings = std::make_unique<FileSettings>(folder / "settings.txt");
  GameWorldOptions options;
  options.seed = 5;
  options.online = services.get();
  options.settings = settings.get();
  // The settings are read before the world exists, so a problem found there travels in the options
  // and is told once the game can show it.
  if (!settings->problem().empty()) options.notices.push_back(settings->problem());
  game = std::make_unique<GameWorld>(options);
  world = &game->world();
  backend = std::make_unique<HeadlessBackend>(*world);
  game->Build();
  if (CloudManager::instance) {
    started = CloudManager::instance->uploadStarted.Connect([this] { ++uploadsStarted; });
    answered = CloudManager::instance->uploadAnswered.Connect([this](bool) { ++uploadsAnswered; });
    loadedSnapshot = CloudManager::instance->playerDataLoaded.Connect(
        [this] { loadedData = CloudManager::instance->yourData; });
  }
}

// The backend works on the world owned by the game, and the game holds a raw pointer to the
// services, so each goes before what it uses. The settings, also lent by pointer, are released
// after this body.
BrokenDataSession::~BrokenDataSession() {
  backend.reset();
  game.reset();
  services.reset();
}

// A frame runs before the first check, even if the condition already holds. A condition that is
// always false makes this a plain wait of wallSeconds with the game running.
bool BrokenDataSession::RunUntil(const std::function<bool()>& condition, double wallSeconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (std::chrono::steady_clock::now() < end) {
    backend->RunFrames(1, 0.005f);
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

bool BrokenDataSession::loaded() const {
  return services && services->loaded();
}

CloudManager& BrokenDataSession::cloud() {
  return *CloudManager::instance;
}

std::string BrokenDataSession::told() const {
  std::string all;
  for (const std::string& line : log.Snapshot()) {
    size_t at = line.find("Told the player: ");
    // 17 is the length of the searched words, so only the message itself is kept.
    if (at != std::string::npos) all += line.substr(at + 17) + "\n";
  }
  return all;
}

std::string BrokenDataSession::Transcript(size_t lines) const {
  const std::vector<std::string> all = log.Snapshot();
  std::string text;
  // With 100 lines logged and 60 wanted it starts at 40. Comparing first keeps the unsigned
  // subtraction from wrapping when fewer are logged.
  for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
    text += all[i].substr(0, 200) + "\n";
  return text;
}

bool BrokenDataSession::Settle() {
  return RunUntil([&] {
    // Equal counts alone would also hold before a save has begun, as 0 equals 0, hence the checks
    // for a running save and a waiting retry.
    return uploadsAnswered == uploadsStarted && !cloud().IsSequenceRunning("SaveGame") &&
           cloud().pendingRetryDelay() == 0.0f;
  });
}

StoredData::StoredData(const std::filesystem::path& dataFolder)
    : app_(StartServer(dataFolder / "server", dataFolder / "server" / "tabletide.sqlite")) {}

StoredData::~StoredData() {
  if (app_) app_->Stop();
}

std::optional<std::string> StoredData::Get(const std::string& collection, const std::string& id) {
  if (!app_) return std::nullopt;
  StoreRead read = app_->store()->Get(collection, id);
  if (!read.ok || !read.document) return std::nullopt;
  return read.document->body;
}

void StoredData::Put(const std::string& collection, const std::string& id,
                     const std::string& body) {
  if (app_) app_->store()->Put(collection, id, body, WriteCondition::Always());
}

std::string StoredData::url() const {
  return app_ ? "http://127.0.0.1:" + std::to_string(app_->port()) : "";
}

BackendServer::BackendServer(const std::filesystem::path& folder) : app_(StartServer(folder, {})) {}

BackendServer::~BackendServer() {
  if (app_) app_->Stop();
}

std::string BackendServer::url() const {
  return app_ ? "http://127.0.0.1:" + std::to_string(app_->port()) : "";
}
