#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "CloudTestSupport.h"
#include "StoreWorld.h"
#include "app/GameCloud.h"
#include "platform/ports/AuthService.h"
#include "platform/ports/CloudDatabase.h"
#include "platform/engine/MainThreadQueue.h"
#include "server/accounts/AccountsModule.h"
#include "server/app/ServerApp.h"
#include "server/documents/DocumentsModule.h"

// A game world with the player data store on the real cloud client, against the embedded server
// (or a server at url). The cloud's answers come back on the world's frames. Teardown is the
// game's: the world first (its last save goes to the client), then the client, which sends
// what is queued before it stops.
struct CloudGame {
  explicit CloudGame(const std::filesystem::path& folder, const std::string& url = "") {
    GameCloudOptions options;
    options.serverUrl = url;
    options.dataFolder = folder;
    stack = GameCloud::Start(options, answers);
    game = std::make_unique<StoreWorld>();
    game->world->AddPoller([this] { answers.Drain(); });
    started = cloud().uploadStarted.Connect([this] { ++uploadsStarted; });
    answered = cloud().uploadAnswered.Connect(
        [this](bool ok) { ++(ok ? uploadsSucceeded : uploadsFailed); });
    checked = game->timers->timersChecked.Connect([this](int64_t) { ++timerChecks; });
    if (stack) cloud().SetServices(&stack->database(), &stack->auth());
  }
  ~CloudGame() {
    game.reset();
    stack.reset();
  }

  CloudManager& cloud() { return *game->cloud; }

  // Runs frames (with a short real pause between them, so the client's thread can answer) until
  // the condition holds; false when it still does not after the wall-clock limit.
  bool RunUntil(const std::function<bool()>& condition, double wallSeconds = 10.0) {
    auto end = std::chrono::steady_clock::now() +
               std::chrono::milliseconds(static_cast<int>(wallSeconds * 1000));
    while (std::chrono::steady_clock::now() < end) {
      game->Frames(1);
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }

  // Signs in as a new guest.
  bool SignInAsGuest() {
    std::optional<AuthResult> result;
    stack->auth().SignInAnonymously([&](const AuthResult& r) { result = r; });
    return RunUntil([&] { return result.has_value(); }) && result->ok;
  }

  // Fetches and applies the player's document, as the sign-in does once an account is in.
  bool Load() {
    cloud().LoadYourUser();
    return RunUntil([&] { return cloud().loadedData; });
  }

  // Waits until every upload started so far is answered.
  bool Settle() {
    return RunUntil([&] {
      return uploadsSucceeded + uploadsFailed == uploadsStarted &&
             !cloud().IsSequenceRunning("SaveGame");
    });
  }

  // The player's document as the server holds it now.
  std::optional<DocumentResult> ServerCopy(const std::string& userId) {
    std::optional<DocumentResult> result;
    stack->database().Get(
        "users", userId, [&](const DocumentResult& r) { result = r; },
        CloudDatabase::Source::Server);
    if (!RunUntil([&] { return result.has_value(); })) return std::nullopt;
    return result;
  }

  MainThreadQueue answers;  // outlives the client that posts to it
  std::unique_ptr<GameCloud> stack;
  std::unique_ptr<StoreWorld> game;
  // Uploads started and answered, and the timers' once-a-second checks, as the cloud manager and
  // the timers announce them.
  int uploadsStarted = 0;
  int uploadsSucceeded = 0;
  int uploadsFailed = 0;
  int timerChecks = 0;
  Connection started, answered, checked;
};

// The backend on a fixed loopback port, so it can go away and come back at the same address.
class FixedPortServer {
 public:
  explicit FixedPortServer(std::filesystem::path folder) : folder_(std::move(folder)) {
    Start(0);
    port_ = app_ ? app_->port() : 0;
  }
  ~FixedPortServer() { Stop(); }
  bool Start(int port) {
    ServerConfig config;
    config.Set("host", "127.0.0.1");
    config.Set("port", std::to_string(port));
    config.Set("data-dir", folder_.string());
    config.Set("modules", "accounts,documents");
    app_ = std::make_unique<ServerApp>(config);
    app_->AddModule(std::make_unique<AccountsModule>());
    app_->AddModule(std::make_unique<DocumentsModule>());
    if (app_->Start()) return true;
    app_.reset();
    return false;
  }
  bool Restart() { return Start(port_); }
  // The running server, for writing what an operator would.
  ServerApp* app() const { return app_.get(); }
  void Stop() {
    if (app_) app_->Stop();
    app_.reset();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ServerApp> app_;
  int port_ = 0;
};
