#pragma once

#include <map>
#include <memory>
#include <string>

#include "CourtPortsOfManagers.h"
#include "RecordingFlowPorts.h"
#include "SignedInAuth.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/NotiBalls.h"
#include "flow/FlowScene.h"
#include "flow/GameManager.h"
#include "game/AudioManager.h"
#include "game/ManagerPorts.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

// A game world for the flow controller on the headless backend: the sound player, the flow
// controller with its screens bound before it wakes (as the game scene binds them), the managers
// it calls, and a signed-in player so the store keeps what is written. With a match, the court
// of a match is built first and the screens are bound to its controller afterwards.
struct FlowWorld {
  struct Options {
    std::map<std::string, int> settings;  // device settings found at start-up
    bool withMatch = false;
    bool withPlayerPool = false;
  };

  FlowWorld() : FlowWorld(Options{}) {}
  explicit FlowWorld(const Options& options) : world(std::make_unique<World>(5)) {
    backend = std::make_unique<HeadlessBackend>(*world);
    for (const auto& [key, value] : options.settings) backend->settings().SetInt(key, value);
    audio = world->CreateBehaviour<AudioManager>("AudioManager", nullptr);
    if (options.withMatch) {
      game = world->CreateBehaviour<GameManager>("GameManager", nullptr);
      auto* courtPorts = game->node()->AddComponent<CourtPortsOfManagers>(*game);
      score = MatchScene::Build(*world, courtPorts->Ports()).score;
      game->SetPorts(recorded.ports());
      FlowScene::Build(*world, *game);
    } else {
      Node* holder = world->CreateNode("Game");
      holder->SetActive(false);
      game = holder->AddComponent<GameManager>();
      game->SetPorts(recorded.ports());
      FlowScene::Build(*world, *game);
      if (options.withPlayerPool) {
        game->screens().playerPool = world->CreateNode("PlayerPool");
        for (const char* name : {"YourPlayer", "EnemyPlayer"})
          world->CreateNode(name, game->screens().playerPool)->AddComponent<Movement>();
        game->screens().ballHolder = world->CreateNode("BallHolder");
      }
      holder->SetActive(true);
    }
    ports.flow = game;
    Node* managers = world->CreateNode("Managers");
    collection = world->CreateBehaviour<CollectionManager>("Collection", managers, ports);
    notiBalls = world->CreateBehaviour<NotiBalls>("NotiBalls", managers);
    halls = world->CreateBehaviour<HallManager>("Halls", managers, ports);
    data = world->CreateBehaviour<DataManager>("Data", managers, halls, collection);
    cloud = world->CreateBehaviour<CloudManager>("Cloud", managers, ports);
    collection->Subscribe(*cloud);
    notiBalls->Subscribe(*data);
    halls->Subscribe(*cloud, *data);
    cloud->SetServices(nullptr, &auth);
  }
  ~FlowWorld() {
    cloud->SetServices(nullptr, nullptr);
    backend.reset();
    world.reset();
  }

  // Runs frames of 1/60 s.
  void Frames(int n) { backend->RunFrames(n, 1.0f / 60.0f); }
  // Runs frames of 1/60 s for about that many game seconds.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  // The sound clips the sound player was asked for, in order.
  const std::vector<std::string>& Sounds() const { return audio->mainSource->history; }
  // The pop-up's message text.
  const std::string& PopUpText() const {
    return game->screens().popUpHolder->children()[0]->children()[1]->GetComponent<Text>()->text;
  }
  // The curtain's "State".
  int Curtain() const { return game->screens().transitionAnimator->GetInteger("State"); }
  DeviceSettings& Settings() { return backend->settings(); }

  SignedInAuth auth;            // outlives the cloud manager, which listens to it
  ManagerPorts ports;           // outlives the managers; the flow controller is the world's
  RecordingFlowPorts recorded;  // outlive the flow controller that calls them
  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessBackend> backend;
  AudioManager* audio = nullptr;
  GameManager* game = nullptr;
  ScoreHandler* score = nullptr;
  CollectionManager* collection = nullptr;
  NotiBalls* notiBalls = nullptr;
  HallManager* halls = nullptr;
  DataManager* data = nullptr;
  CloudManager* cloud = nullptr;
};
