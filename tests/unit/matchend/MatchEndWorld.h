#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CourtPortsOfManagers.h"
#include "ItemsWorld.h"
#include "RecordingFlowPorts.h"
#include "SignedInAuth.h"
#include "SoundLog.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "game/ManagerPorts.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

// A signed-in player with the match scene and the managers a match end settles with: one hall
// (fee 100, win 30, loss 30, limit 400, bag tier 1) and the ranks 0, 100 and 250. The player has
// 300 coins and 150 trophies; matches are scored point by point through the match controller.
struct MatchEndWorld {
  static constexpr int kFee = 100;

  SignedInAuth auth;            // outlives the cloud manager, which listens to it
  ManagerPorts ports;           // outlives the managers; the flow controller is the world's
  RecordingFlowPorts recorded;  // outlive the flow controller that calls them
  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessBackend> backend;
  MatchScene::Parts match;
  GameManager* game = nullptr;
  ScoreHandler* score = nullptr;
  SoundLog sounds;  // what the court asked for its sounds
  CollectionManager* collection = nullptr;
  BagsManager* bags = nullptr;
  HallManager* halls = nullptr;
  RankManager* ranks = nullptr;
  DataManager* data = nullptr;
  CloudManager* cloud = nullptr;
  // The match ends the controller announced, in order.
  std::vector<GameEnd> gameEnds;
  Connection onGameEnded;

  MatchEndWorld() : world(std::make_unique<World>(5)) {
    backend = std::make_unique<HeadlessBackend>(*world);
    game = world->CreateBehaviour<GameManager>("GameManager", nullptr);
    game->SetPorts(recorded.ports());
    onGameEnded = game->gameEnded.Connect([this](const GameEnd& end) { gameEnds.push_back(end); });
    match =
        MatchScene::Build(*world, game->node()->AddComponent<CourtPortsOfManagers>(*game)->Ports());
    score = match.score;
    sounds.Listen(score->sounds);
    ports.flow = game;
    Node* managers = world->CreateNode("Managers");
    collection = world->CreateBehaviour<CollectionManager>("Collection", managers, ports);
    bags = world->CreateBehaviour<BagsManager>("Bags", managers, ports);
    world->CreateBehaviour<StoreManager>("Store", managers, ports);
    halls = world->CreateBehaviour<HallManager>("Halls", managers, ports);
    ranks = world->CreateBehaviour<RankManager>("Ranks", managers);
    data = world->CreateBehaviour<DataManager>("Data", managers, halls, collection);
    cloud = world->CreateBehaviour<CloudManager>("Cloud", managers, ports);
    cloud->SetServices(nullptr, &auth);
    // The screens the match end shows and hides.
    game->screens().menuUi = world->CreateNode("menuUi");
    game->screens().waitingScreen = world->CreateNode("waitingScreen");
    game->screens().leaveGameScreen = world->CreateNode("leaveGameScreen");
    game->screens().menuUi->SetActive(false);
    game->screens().waitingScreen->SetActive(false);
    game->waitingParts().waitingScreenWaitingAnimator =
        world->CreateNode("waitingAnimation")->AddComponent<Animator>();
    game->waitingParts().waitingScreenTopAnimator =
        world->CreateNode("topAnimation")->AddComponent<Animator>();
    collection->catalogue = ItemsWorld::TestCatalogue();

    HallManager::Hall hall;
    hall.hallName = "Hall0";
    hall.trophyLimit = 400;
    hall.trophyWin = 30;
    hall.trophyLoss = 30;
    hall.hallRarity = 1;
    halls->halls = {hall};
    ranks->ranks = {{"Rookie", Color::White(), 0, "", 0, 0},
                    {"Amateur", Color::White(), 100, "", 0, 0},
                    {"Club", Color::White(), 250, "", 0, 0}};
    data->entryFees = {kFee};
    backend->RunFrames(1);  // the collection's start clears its counters before the data loads
    SetAmounts(300, 150);
  }
  ~MatchEndWorld() {
    cloud->SetServices(nullptr, nullptr);
    backend.reset();
    world.reset();
  }

  // Stored coins and trophies, taken by the counters as at loading.
  void SetAmounts(int32_t coins, int32_t trophies) {
    cloud->Write(DataManager::coinsKey, coins);
    cloud->Write(DataManager::trophyKey, trophies);
    collection->LoadAmounts();
  }
  int32_t Coins() const { return cloud->ReadAmount(DataManager::coinsKey); }
  int32_t Trophies() const { return cloud->ReadAmount(DataManager::trophyKey); }
  int64_t Stat(std::string_view key) const { return data->GetStat(nullptr, key); }

  // Starts a normal match against the bot in hall 0: the stakes, then the court.
  void StartMatch(bool privateMatch = false) {
    game->setup().currentHallIndex = 0;
    game->setup().privateMode = privateMatch;
    game->TakeBetsForMatch("Normal");
    score->OnEnterHall("Normal", false, true, true, true);
  }
  // Scores the points in order ('Y' the local player, 'O' the opponent) until the match ends.
  void Play(std::string_view points) {
    for (char p : points) {
      if (!score->IsGameOn()) break;
      score->Score(p == 'Y' ? score->LocalRole() : score->OpponentRole());
    }
  }
  // Runs the reward sequence to its end.
  void Settle() { backend->RunFor(12.0); }
  // A whole match: stakes, points and rewards.
  void PlayMatch(std::string_view points, bool privateMatch = false) {
    StartMatch(privateMatch);
    Play(points);
    Settle();
  }
};
