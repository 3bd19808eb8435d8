#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CourtPortsOfManagers.h"
#include "SignedInAuth.h"
#include "economy/BagsManager.h"
#include "economy/ChallengeManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/LineupManager.h"
#include "economy/NotiBalls.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "economy/UnlocksManager.h"
#include "flow/FlowScene.h"
#include "flow/GameManager.h"
#include "game/AudioManager.h"
#include "game/ManagerPorts.h"
#include "match/MatchScene.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/phone/StandInAdNetwork.h"
#include "screens/MenuScreens.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/SettingsManager.h"
#include "services/TimersManager.h"

// The game's world as the composition root builds it for the menus, on the headless backend:
// the flow controller with the court and its screens, every manager in start-up order, a player
// who is always signed in (the store keeps what is written) and the menu's screens on top.
// Fingers touch the screen through the engine's input at canvas points, a frame at a time.
struct MenuWorld {
  struct Options {
    bool managers = true;  // false: playing offline, with no manager at all
    int width = 1080;
    int height = 1920;
    bool waitForRoomService = false;  // PLAY waits for a room client that has not come
    bool intro = false;               // an intro covers the game at first
    // Called once the world is made, before anything is built in it (a window attaching).
    std::function<void(World&)> attach;
    // The ads the game draws itself, for the ad screen (none: it only says it is loading).
    AdPlayback* adPlayback = nullptr;
  };

  MenuWorld() : MenuWorld(Options{}) {}
  explicit MenuWorld(const Options& options) : world(std::make_unique<World>(5)) {
    backend = std::make_unique<HeadlessBackend>(*world);
    world->screen().Resize(options.width, options.height);
    if (options.attach) options.attach(*world);
    world->CreateBehaviour<AudioManager>("AudioManager", nullptr);
    settings = world->CreateBehaviour<SettingsManager>("Settings", nullptr);
    game = world->CreateBehaviour<GameManager>("GameManager", nullptr);
    auto* courtPorts = game->node()->AddComponent<CourtPortsOfManagers>(*game);
    score = MatchScene::Build(*world, courtPorts->Ports()).score;
    // The flow controller carries the minigames itself; the tutorial, the tournaments and the
    // weekly board are not running unless a test builds the real ones and sets them in.
    FlowPorts flow;
    flow.minigames = game;
    flow.settings = settings;
    game->SetPorts(flow);
    FlowScene::Build(*world, *game);
    if (options.managers) BuildManagers();
    MenuScreens::Inputs inputs;
    inputs.waitForRoomService = options.waitForRoomService;
    inputs.adPlayback = options.adPlayback;
    if (options.intro) {
      intro = world->CreateNode("Intro", &world->uiRoot());
      inputs.cover = intro;
    }
    menu = MenuScreens::Build(*world, *game, inputs);
    canvas = menu.canvas;
    Frames(2);
  }
  ~MenuWorld() {
    if (cloud) cloud->SetServices(nullptr, nullptr);
    backend.reset();
    world.reset();
  }

  // The player's data arrives (a new player: 300 coins, 3 cash) and the remote settings cannot
  // be read.
  void SignInWithoutSettings() {
    cloud->Loaded(true);
    Frames(2);
  }
  // The player's data arrives (a new player: 300 coins, 3 cash) with these remote settings.
  void SignIn(DataMap remote = DefaultSettings()) {
    cloud->Loaded(true);
    cloud->settings = std::move(remote);
    cloud->foundSettings = true;
    cloud->OnLoadedSettings();
    cloud->CheckForUpdates(false);
    Frames(2);
  }
  static DataMap DefaultSettings() {
    return DataMap{{"entryFees", DataList{50, 100, 250}}, {"updateCheck", "off"}};
  }
  // Sets the stored coins and trophy record as if they had always been so.
  void SetCoins(int32_t coins) {
    cloud->Write(DataManager::coinsKey, coins);
    collection->LoadAmounts();
  }

  // One frame, or n, of 1/60 s (drawn by a window when one is attached and steps them).
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      if (step) {
        step();
      } else {
        backend->RunFrames(1, 1.0f / 60.0f);
      }
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // A finger goes down, moves or goes up at a canvas point; the frame it is seen in runs.
  void Down(Vec2 at) { Push(PointerAction::Down, at); }
  void Move(Vec2 at) { Push(PointerAction::Move, at); }
  void Up(Vec2 at) { Push(PointerAction::Up, at); }
  void Tap(Vec2 at) {
    Down(at);
    Up(at);
    Frames(2);
  }
  // Taps the middle of a node's rectangle as last laid out.
  void Tap(const Node* node) { Tap(Center(node)); }
  // A horizontal swipe from a point, `units` to the left (negative: right) over a few frames.
  void Swipe(Vec2 from, float units) {
    Down(from);
    for (int i = 1; i <= 8; ++i) Move({from.x - units * static_cast<float>(i) / 8.0f, from.y});
    Up({from.x - units, from.y});
    Frames(2);
  }
  // A node's rectangle's middle in canvas units.
  Vec2 Center(const Node* node) const {
    return canvas->node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->center()));
  }

  SignedInAuth auth;     // outlives the cloud manager, which listens to it
  StandInAdNetwork ads;  // the store's rewarded ads play for a second of game time
  ManagerPorts ports;    // outlives the managers
  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessBackend> backend;
  SettingsManager* settings = nullptr;
  GameManager* game = nullptr;
  ScoreHandler* score = nullptr;
  CollectionManager* collection = nullptr;
  HallManager* halls = nullptr;
  RankManager* ranks = nullptr;
  UnlocksManager* unlocks = nullptr;
  StoreManager* store = nullptr;
  DataManager* data = nullptr;
  CloudManager* cloud = nullptr;
  MenuScreens::Parts menu;
  UiCanvas* canvas = nullptr;
  Node* intro = nullptr;
  std::function<void()> step;  // runs a frame another way (a window's events and drawing)

 private:
  void BuildManagers() {
    ports.flow = game;
    ports.court = score;
    ports.match = score;
    ports.ads = &ads;
    Node* managers = world->CreateNode("Managers");
    auto* timers = world->CreateBehaviour<TimersManager>("Timers", managers, ports);
    collection = world->CreateBehaviour<CollectionManager>("Collection", managers, ports);
    auto* bags = world->CreateBehaviour<BagsManager>("Bags", managers, ports);
    store = world->CreateBehaviour<StoreManager>("Store", managers, ports);
    auto* lineups = world->CreateBehaviour<LineupManager>("Lineups", managers, ports);
    unlocks = world->CreateBehaviour<UnlocksManager>("Unlocks", managers);
    world->CreateBehaviour<ChallengeManager>("Challenges", managers, ports);
    auto* notiBalls = world->CreateBehaviour<NotiBalls>("NotiBalls", managers);
    halls = world->CreateBehaviour<HallManager>("Halls", managers, ports);
    ranks = world->CreateBehaviour<RankManager>("Ranks", managers);
    data = world->CreateBehaviour<DataManager>("Data", managers, halls, collection);
    cloud = world->CreateBehaviour<CloudManager>("Cloud", managers, ports);
    timers->Subscribe(*cloud);
    collection->Subscribe(*cloud);
    bags->Subscribe(*cloud, *timers);
    store->Subscribe(*timers);
    lineups->Subscribe(*cloud);
    unlocks->Subscribe(*data);
    notiBalls->Subscribe(*data);
    halls->Subscribe(*cloud, *data);
    cloud->SetServices(nullptr, &auth);
  }
  void Push(PointerAction action, Vec2 at) {
    world->input().PushPointer(0, action, canvas->CanvasToScreen(at));
    Frames(1);
  }
};
