#include "app/QuickMatch.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "game/CourtCatalogue.h"
#include "game/LocalPlayerRecord.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/net/RoomClient.h"
#include "platform/ports/AuthService.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

QuickMatch* QuickMatch::Build(World& world, CourtPorts ports, LocalPlayerRecord& offlineRecord,
                              bool waitForRoomService) {
  // The hall behind the court, then the court the match plays on.
  Node* hall = world.CreateNode("Hall");
  hall->AddComponent<Sprite>("hallBackground", Vec2{24.0f, 34.0f}, -100);
  Node* playArea = world.CreateNode("PlayArea");
  playArea->AddComponent<Sprite>("court", Vec2{13.0f, 24.0f}, -90);
  GameManager* game = world.CreateBehaviour<GameManager>("GameManager", nullptr);
  ports.host = game;
  MatchScene::Parts parts = MatchScene::Build(world, ports);
  return world.CreateBehaviour<QuickMatch>("QuickMatch", nullptr, game, parts.score, &offlineRecord,
                                           waitForRoomService);
}

void QuickMatch::Start() {
  onGameEnded_ = game_->gameEnded.Connect([this](const GameEnd& end) { RecordOffline(end); });
  onPlayersJoined_ = game_->playersJoined.Connect([this](bool) { playersJoined_ = true; });
  SearchOpponent();
}

void QuickMatch::SearchOpponent() {
  RoomClient* client = game_->roomClient();
  if (!client && !waitForRoomService_) {
    PlayMatch();
    return;
  }
  // After a match against a player the room is left (the connection closes) before the next
  // search; after a bot match the connection is kept for it.
  if (client && client->InRoom()) client->Disconnect();
  searchWanted_ = true;
  StartWantedSearch();
}

void QuickMatch::StartWantedSearch() {
  // A kept sign-in that cannot be used waits for the player's say: the bot is played meanwhile,
  // without saving.
  if (CloudManager* cloud = CloudManager::instance; cloud && !cloud->IsAuthenticated() &&
                                                    cloud->mAuth &&
                                                    !cloud->mAuth->keptSignInProblem().empty()) {
    Log::Info("Quick match: no account signed in; playing the bot");
    searchWanted_ = false;
    PlayMatch();
    return;
  }
  if (!game_->roomClient()) return;  // the online side is not attached yet
  if (CloudManager* cloud = CloudManager::instance;
      cloud && cloud->enteredFromLoginScreen == 0 && !cloud->newVersionScreenShown)
    return;  // still signing in and reading the settings
  if (!game_->ClientIsReadyForMatchmaking()) return;
  searchWanted_ = false;
  playersJoined_ = false;
  game_->SetCurrentLevel(0);
  game_->FindOpponent(false);
  if (!game_->IsConnecting()) {
    Log::Info("Quick match: the search did not start; playing the bot");
    PlayMatch();
    return;
  }
  searching_ = true;
}

void QuickMatch::WatchSearch() {
  if (playersJoined_) {
    searching_ = false;  // the game controller starts the match
    return;
  }
  // A search that ended without an opponent leaves the player at the menu (the flow tells why).
  if (!game_->IsConnecting()) searching_ = false;
}

void QuickMatch::PlayMatch() {
  game_->results().leaveButtonShown = false;
  game_->setup().currentHallIndex = 0;
  // The game controller starts the bot match as after a search: the stake is taken, the bot
  // gets its profile, and the match end settles it.
  game_->MatchBot();
}

void QuickMatch::RecordOffline(const GameEnd& end) {
  // The match end writes the player's statistics; with no player data (playing offline) the
  // quick match keeps the record the next bot is drawn for.
  if (DataManager::instance) return;
  LocalPlayerRecord& record = *offlineRecord_;
  ++record.gamesPlayed;
  if (end.winner == words::kYou) {
    ++record.gamesWon;
    ++record.winnings;
  }
}

void QuickMatch::Update() {
  if (searchWanted_) StartWantedSearch();
  if (searching_) WatchSearch();
}
