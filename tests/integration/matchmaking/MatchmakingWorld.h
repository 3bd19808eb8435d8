#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OnlineDevice.h"
#include "StoreWorld.h"
#include "flow/GameManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/net/RoomClient.h"
#include "platform/net/enet/EnetRoomTransport.h"
#include "platform/phone/ProfanityFilter.h"
#include "platform/ports/AuthService.h"

// An account that is always signed in as "user-NAME" with the token "token-NAME", which the
// rooms test kit's token check accepts.
class PlayerAuth : public AuthService {
 public:
  explicit PlayerAuth(const std::string& name) : user_{"user-" + name, true, {}}, name_(name) {}
  const AuthUser* currentUser() const override { return &user_; }
  void SignInAnonymously(Done) override {}
  void SignInWithCredential(const AuthCredential&, Done) override {}
  void LinkWithCredential(const AuthCredential&, Done) override {}
  void SignOut() override {}
  std::string AccessToken() const override { return "token-" + name_; }
  int AddStateListener(std::function<void()>) override { return 1; }
  void RemoveStateListener(int) override {}

 private:
  AuthUser user_;
  std::string name_;
};

// One player's headless game: the managers of the player data with the game controller, a
// signed-in player with coins and a name, two halls of different ball speeds (fees 50 and 100),
// and a real room client handed to the controller, with a pop-up to show its messages; what the
// controller announces is counted. Several games live in one test process, so
// each one's managers are put in place (Use) before it runs or is called.
struct MatchmakingWorld {
  MatchmakingWorld(const std::string& name, const RoomClientConfig& config, uint64_t seed = 11)
      : auth(name), client(MakeEnetRoomClient(config)), game(seed, [](World& w, Node* managers) {
          return w.CreateBehaviour<GameManager>("Game", managers);
        }) {
    game.world->CreateBehaviour<UtilitiesManager>("Utilities", nullptr, ProfanityFilter::Shipped());
    game.cloud->SetServices(nullptr, &auth);
    game.cloud->Write(DataManager::usernameKey, name);
    game.cloud->Write(DataManager::coinsKey, 300);
    game.data->entryFees = {50, 100};
    game.halls->halls.resize(2);
    game.halls->halls[0].ballSpeed = 0;
    game.halls->halls[1].ballSpeed = 2;
    game.halls->halls[1].matchmakingGroup = 1;
    client->AttachTo(*game.world);
    controller().SetRoomClient(client.get());
    // The pop-up: holder, panel (child 0) with an icon (child 0) and the message (child 1).
    Node* popUp = game.world->CreateNode("PopUp");
    Node* panel = game.world->CreateNode("Panel", popUp);
    game.world->CreateNode("Icon", panel);
    popUpText = game.world->CreateNode("Message", panel)->AddComponent<Text>();
    controller().screens().popUpHolder = popUp;
    onJoined = controller().playersJoined.Connect([this](bool) { ++joins; });
    onDisconnectShown = controller().disconnectShown.Connect([this] { ++disconnectScreens; });
    onGameEnded = controller().gameEnded.Connect([this](const GameEnd&) { ++gameEnds; });
    statics.Capture();
    Current() = this;
  }
  ~MatchmakingWorld() {
    Use();
    controller().SetRoomClient(nullptr);
    game.cloud->SetServices(nullptr, nullptr);
    Current() = nullptr;  // its managers go with it
  }

  // The game controller, made first in the world.
  GameManager& controller() { return *static_cast<GameManager*>(game.ports.flow); }
  // Puts this game's managers in place, keeping the running one's aside.
  void Use() {
    if (Current() == this) return;
    if (Current()) Current()->statics.Save();
    statics.Activate();
    Current() = this;
  }
  // The game controller, with this game's managers in place.
  GameManager& gm() {
    Use();
    return controller();
  }
  // The remote settings as the game read them.
  DataMap& settings() { return game.cloud->settings; }
  // Sets the player's won games.
  void SetWins(int wins) { game.data->SetStats(DataManager::statsWinsKey, wins, false); }
  // The current room's name, empty when in none.
  std::string RoomName() const { return client->room() ? client->room()->name : std::string(); }
  double GameTime() const { return game.world->clock().time; }

  // The game whose managers are in place.
  static MatchmakingWorld*& Current() {
    static MatchmakingWorld* current = nullptr;
    return current;
  }
  // Keeps the running game's managers aside before this one's are made.
  struct SaveRunning {
    SaveRunning() {
      if (Current()) Current()->statics.Save();
    }
  };

  // Times the controller found an opponent (or took the bot), showed the lost-connection notice,
  // and ended a match.
  int joins = 0;
  int disconnectScreens = 0;
  int gameEnds = 0;
  Text* popUpText = nullptr;  // the pop-up's message

  PlayerAuth auth;                     // outlives the cloud manager, which listens to it
  std::unique_ptr<RoomClient> client;  // outlives the world, whose controller listens to it
  SaveRunning saveRunning;
  StoreWorld game;
  DeviceStatics statics;
  Connection onJoined;
  Connection onDisconnectShown;
  Connection onGameEnded;
};

// Runs one frame of every world (1/60 s of game time) with a short real pause, so the room
// service's answers arrive, until done() holds or the real seconds pass; returns done().
inline bool RunWorldsUntil(const std::vector<MatchmakingWorld*>& worlds,
                           const std::function<bool()>& done, double seconds = 5.0) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (MatchmakingWorld* w : worlds) {
      w->Use();
      w->game.Frames(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Runs every world for a number of frames (1/60 s of game time each) with short real pauses.
inline void RunWorldsFrames(const std::vector<MatchmakingWorld*>& worlds, int frames) {
  for (int i = 0; i < frames; ++i) {
    for (MatchmakingWorld* w : worlds) {
      w->Use();
      w->game.Frames(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
