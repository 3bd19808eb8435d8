#pragma once

#include <memory>

#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/LineupManager.h"
#include "economy/NotiBalls.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "economy/UnlocksManager.h"
#include "flow/GameManager.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

// A game world holding the managers that take part in loading and saving the player's data,
// made in the game's start-up order, on the headless backend.
struct StoreWorld {
  explicit StoreWorld(uint64_t seed = 3) : world(std::make_unique<World>(seed)) {
    backend = std::make_unique<HeadlessBackend>(*world);
    Node* managers = world->CreateNode("Managers");
    gameManager = world->CreateBehaviour<GameManager>("Game", managers);
    timers = world->CreateBehaviour<TimersManager>("Timers", managers);
    collection = world->CreateBehaviour<CollectionManager>("Collection", managers);
    bags = world->CreateBehaviour<BagsManager>("Bags", managers);
    store = world->CreateBehaviour<StoreManager>("Store", managers);
    lineups = world->CreateBehaviour<LineupManager>("Lineups", managers);
    unlocks = world->CreateBehaviour<UnlocksManager>("Unlocks", managers);
    notiBalls = world->CreateBehaviour<NotiBalls>("NotiBalls", managers);
    halls = world->CreateBehaviour<HallManager>("Halls", managers);
    ranks = world->CreateBehaviour<RankManager>("Ranks", managers);
    data = world->CreateBehaviour<DataManager>("Data", managers);
    cloud = world->CreateBehaviour<CloudManager>("Cloud", managers);
  }
  ~StoreWorld() {
    backend.reset();
    world.reset();
  }
  // Runs n frames.
  void Frames(int n) { backend->RunFrames(n, 1.0f / 60.0f); }

  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessBackend> backend;
  GameManager* gameManager = nullptr;
  TimersManager* timers = nullptr;
  CollectionManager* collection = nullptr;
  BagsManager* bags = nullptr;
  StoreManager* store = nullptr;
  LineupManager* lineups = nullptr;
  UnlocksManager* unlocks = nullptr;
  NotiBalls* notiBalls = nullptr;
  HallManager* halls = nullptr;
  RankManager* ranks = nullptr;
  DataManager* data = nullptr;
  CloudManager* cloud = nullptr;
};
