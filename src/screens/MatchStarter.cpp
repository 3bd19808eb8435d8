#include "screens/MatchStarter.h"

#include <algorithm>
#include <string>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "game/CourtCatalogue.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/net/RoomClient.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {
// Whether the stake of a match in the hall can be taken: always without player data (a
// practice match against the bot takes none), else an online hall whose fee the coins cover.
bool StakeCanBeTaken(int hall) {
  DataManager* data = DataManager::instance;
  if (!data) return true;
  const int fee = data->GetEntryFee(hall);
  const int32_t coins = CollectionManager::instance
                            ? CollectionManager::instance->RequestAmount(words::kAmountCurrency)
                            : 0;
  return fee > 0 && coins >= fee;
}
}  // namespace

bool MatchStarter::PlayStopped() {
  CloudManager* cloud = CloudManager::instance;
  return cloud && cloud->newVersionScreenShown;
}

void MatchStarter::SearchOpponent(int hall) {
  if (PlayStopped()) {
    Log::Info("Menu: no search while a new version is waiting to be installed");
    return;
  }
  hall_ = hall;
  RoomClient* client = game_.roomClient();
  if (!client && !waitForRoomService_) {
    PlayMatch(hall);
    return;
  }
  // After a match against a player the room is left (the connection closes) before the next
  // search; after a bot match the connection is kept for it.
  if (client && client->InRoom()) client->Disconnect();
  searchWanted_ = true;
  StartWantedSearch();
}

void MatchStarter::StartWantedSearch() {
  if (PlayStopped()) {
    searchWanted_ = false;
    return;
  }
  if (!game_.roomClient()) return;  // the online side is not attached yet
  if (CloudManager* cloud = CloudManager::instance; cloud && cloud->enteredFromLoginScreen == 0)
    return;  // still signing in and reading the settings
  if (!game_.ClientIsReadyForMatchmaking()) return;
  searchWanted_ = false;
  game_.SetCurrentLevel(hall_);
  game_.FindOpponent(false);
  if (game_.IsConnecting()) {
    searching_ = true;
    return;
  }
  // The search did not start (the servers are closed, say): the bot is played instead, as long
  // as the match's stake can still be taken.
  if (!StakeCanBeTaken(hall_)) {
    Log::Info("Menu: the search did not start and the stake cannot be taken; no match");
    return;
  }
  Log::Info("Menu: the search did not start; playing the bot");
  PlayMatch(hall_);
}

void MatchStarter::WatchSearch() {
  // The flow controller takes over once someone (or the bot) is found, or ends the search.
  if (!game_.IsConnecting()) searching_ = false;
}

void MatchStarter::PlayMatch(int hall) {
  if (PlayStopped()) return;
  hall_ = hall;
  game_.results().leaveButtonShown = false;
  game_.SetCurrentLevel(hall);
  DressFigures();
  // The flow controller starts the bot match as after a search: the stake is taken, the bot
  // gets its profile, and the match end settles it.
  game_.MatchBot();
}

void MatchStarter::DressFigures() {
  const CourtCatalogue& catalogue = CourtCatalogue::Shared();
  // You play in the skin and racket of your selected lineup and with your selected move.
  int skin = 0, racket = 0, move = 0;
  if (CloudManager* cloud = CloudManager::instance; cloud && cloud->loadedData) {
    DataValue lineups = cloud->Read("LineUps");
    if (const DataMap* all = lineups.AsMap()) {
      std::string key = "Lineup" + std::to_string(cloud->ReadSelected("Lineup"));
      if (const DataMap* lineup = data::FindMap(*all, key)) {
        skin = data::Int32(*lineup, "Skin");
        racket = data::Int32(*lineup, "Racket");
      }
    }
    move = cloud->ReadSelected("Move");
  }
  if (Movement* you = ScoreHandler::YourMovementScript())
    you->UpdateCharacterSkinAndStats(skin, racket, 0, 0, move, 0, 0);
  // The bot takes its racket, skin and move from the collection, by the opponent's trophy record;
  // without a collection it dresses differently from you, with a racket and a move of its own.
  Movement* bot = ScoreHandler::OpponentMovementScript();
  if (!bot) return;
  if (CollectionManager* collection = CollectionManager::instance) {
    int botRacket = collection->GetItemForBot(words::kItemRacket);
    int botSkin = collection->GetItemForBot(words::kItemSkin);
    int botMove = collection->GetItemForBot(words::kItemMove);
    bot->UpdateCharacterSkinAndStats(botSkin, botRacket, 0, 0, botMove, 0, 0);
    return;
  }
  Random& r = random();
  int skins = static_cast<int>(catalogue.skinNames.size());
  int botSkin = skins > 1 ? (skin + r.Range(1, skins)) % skins : 0;
  int rackets = std::max(1, static_cast<int>(catalogue.racketIngameSprites.size()));
  int moves = std::max(1, static_cast<int>(catalogue.moveHitReqs.size()));
  bot->UpdateCharacterSkinAndStats(botSkin, r.Range(0, rackets), 0, 0, r.Range(0, moves), 0, 0);
}

void MatchStarter::Update() {
  if (searchWanted_) StartWantedSearch();
  if (searching_) WatchSearch();
}
