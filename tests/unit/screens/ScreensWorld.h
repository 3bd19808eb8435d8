#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CourtPortsOfManagers.h"
#include "RecordingFlowPorts.h"
#include "SignedInAuth.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "economy/UnlocksManager.h"
#include "flow/FlowScene.h"
#include "flow/GameManager.h"
#include "game/ManagerPorts.h"
#include "game/UtilitiesManager.h"
#include "match/MatchScene.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/phone/ProfanityFilter.h"
#include "screens/MatchScreens.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

// The game around the match screens, in a world a test (or a window) runs: the flow controller
// with its screens, the court, the managers of a signed-in player with the shipped catalogue
// and halls (fees 50 and 100), 300 coins and 150 trophies, the name "Ada", the canvas and the
// match screens. What the screens hand back (the menu's play section) is counted; the flow's
// announcements are recorded. Fingers touch the canvas through the engine's input. The world is
// made first, so that a backend (headless or a window) attaches before Build.
struct ScreensWorld {
  explicit ScreensWorld(uint64_t seed = 5)
      : ownWorld(std::make_unique<World>(seed)), world(*ownWorld) {}
  // Builds the game into the world.
  void Build() {
    world.CreateBehaviour<UtilitiesManager>("Utilities", nullptr, ProfanityFilter::Shipped());
    game = world.CreateBehaviour<GameManager>("GameManager", nullptr);
    game->SetPorts(recorded.ports());
    match =
        MatchScene::Build(world, game->node()->AddComponent<CourtPortsOfManagers>(*game)->Ports());
    score = match.score;
    ports.flow = game;
    ports.court = score;
    ports.match = score;
    Node* managers = world.CreateNode("Managers");
    collection = world.CreateBehaviour<CollectionManager>("Collection", managers, ports);
    bags = world.CreateBehaviour<BagsManager>("Bags", managers, ports);
    world.CreateBehaviour<StoreManager>("Store", managers, ports);
    unlocks = world.CreateBehaviour<UnlocksManager>("Unlocks", managers);
    halls = world.CreateBehaviour<HallManager>("Halls", managers, ports);
    world.CreateBehaviour<RankManager>("Ranks", managers);
    data = world.CreateBehaviour<DataManager>("Data", managers, halls, collection);
    cloud = world.CreateBehaviour<CloudManager>("Cloud", managers, ports);
    cloud->SetServices(nullptr, signIn ? signIn : &auth);
    data->entryFees = {50, 100};
    FlowScene::Build(world, *game);
    canvas = UiCanvas::Create(world);
    MatchScreensHooks hooks;
    hooks.showPlaySection = [this] { ++playSectionShown; };
    screens = MatchScreens::Build(world, *canvas, *game, *score, hooks);
    onJoined = game->playersJoined.Connect([this](bool bot) { joins.push_back(bot); });
    onGameEnded = game->gameEnded.Connect([this](const GameEnd& end) { ends.push_back(end); });
  }
  ~ScreensWorld() {
    if (cloud) cloud->SetServices(nullptr, nullptr);
    ownWorld.reset();  // the managers go before the parts they were handed
  }

  // After the first frame: the player's data as loaded.
  void SignIn(int32_t coins = 300, int32_t trophies = 150) {
    cloud->Write(DataManager::usernameKey, std::string("Ada"));
    SetAmounts(coins, trophies);
  }
  void SetAmounts(int32_t coins, int32_t trophies) {
    cloud->Write(DataManager::coinsKey, coins);
    cloud->Write(DataManager::trophyKey, trophies);
    collection->LoadAmounts();
  }
  int32_t Coins() const { return cloud->ReadAmount(DataManager::coinsKey); }

  // Where a node's rectangle lies on the canvas (after the last layout).
  Vec2 CanvasCenter(const Node* node) const {
    return canvas->node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->center()));
  }
  Vec2 CanvasMin(const Node* node) const {
    return canvas->node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->min()));
  }
  Vec2 CanvasMax(const Node* node) const {
    return canvas->node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->max()));
  }
  // True when a node's rectangle lies wholly inside another's.
  bool Inside(const Node* inner, const Node* outer) const {
    Vec2 a = CanvasMin(inner), b = CanvasMax(inner), c = CanvasMin(outer), d = CanvasMax(outer);
    return a.x >= c.x - 0.5f && a.y >= c.y - 0.5f && b.x <= d.x + 0.5f && b.y <= d.y + 0.5f;
  }
  // True when a node's rectangle lies wholly on the canvas.
  bool OnCanvas(const Node* node) const {
    Vec2 a = CanvasMin(node), b = CanvasMax(node), half = canvas->size() * 0.5f;
    return a.x >= -half.x - 0.5f && a.y >= -half.y - 0.5f && b.x <= half.x + 0.5f &&
           b.y <= half.y + 0.5f;
  }
  // A finger pressing at a canvas point and letting go there, each seen in a frame of its own.
  template <typename Frame>
  void Tap(Vec2 at, Frame frame) {
    world.input().PushPointer(0, PointerAction::Down, canvas->CanvasToScreen(at));
    frame();
    world.input().PushPointer(0, PointerAction::Up, canvas->CanvasToScreen(at));
    frame();
    frame();
  }

  SignedInAuth auth;              // outlives the cloud manager, which listens to it
  AuthService* signIn = nullptr;  // another sign-in (set before Build), or nullptr for auth
  ManagerPorts ports;             // outlives the managers
  RecordingFlowPorts recorded;    // outlive the flow controller that calls them
  std::unique_ptr<World> ownWorld;
  World& world;
  MatchScene::Parts match;
  GameManager* game = nullptr;
  ScoreHandler* score = nullptr;
  CollectionManager* collection = nullptr;
  BagsManager* bags = nullptr;
  UnlocksManager* unlocks = nullptr;
  HallManager* halls = nullptr;
  DataManager* data = nullptr;
  CloudManager* cloud = nullptr;
  UiCanvas* canvas = nullptr;
  MatchScreens* screens = nullptr;
  int playSectionShown = 0;
  std::vector<bool> joins;  // each found opponent: true for the bot
  std::vector<GameEnd> ends;
  Connection onJoined;
  Connection onGameEnded;
};
