#pragma once

#include <functional>
#include <memory>

#include "FakeAnalytics.h"
#include "FakeCourt.h"
#include "FakeFlow.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/LineupManager.h"
#include "economy/NotiBalls.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "economy/UnlocksManager.h"
#include "game/ManagerPorts.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

// A game world holding the managers that take part in loading and saving the player's data,
// made in the game's start-up order and connected in it, on the headless backend. The court and
// analytics are the fakes of the ports, and so is the flow controller unless a test makes a
// real one; no ad network runs.
struct StoreWorld {
  // Makes the flow controller before the managers, as the game does.
  using FlowMaker = std::function<FlowControls*(World& world, Node* managers)>;

  explicit StoreWorld(uint64_t seed = 3, const FlowMaker& makeFlow = {})
      : world(std::make_unique<World>(seed)) {
    ports.court = &court;
    ports.match = &court;
    ports.analytics = &analytics;
    backend = std::make_unique<HeadlessBackend>(*world);
    Node* managers = world->CreateNode("Managers");
    ports.flow = makeFlow ? makeFlow(*world, managers) : &flow;
    timers = world->CreateBehaviour<TimersManager>("Timers", managers, ports);
    collection = world->CreateBehaviour<CollectionManager>("Collection", managers, ports);
    bags = world->CreateBehaviour<BagsManager>("Bags", managers, ports);
    store = world->CreateBehaviour<StoreManager>("Store", managers, ports);
    lineups = world->CreateBehaviour<LineupManager>("Lineups", managers, ports);
    unlocks = world->CreateBehaviour<UnlocksManager>("Unlocks", managers);
    notiBalls = world->CreateBehaviour<NotiBalls>("NotiBalls", managers);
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
  }
  ~StoreWorld() {
    backend.reset();
    world.reset();
  }
  // Runs n frames.
  void Frames(int n) { backend->RunFrames(n, 1.0f / 60.0f); }

  // The ports and their fakes outlive the world's managers.
  FakeFlow flow;
  FakeCourt court;
  FakeAnalytics analytics;
  ManagerPorts ports;
  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessBackend> backend;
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
