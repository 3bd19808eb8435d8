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
  // The flow controller starts the bot match as after a search: the stake is taken, the bot
  // gets its profile, and the match end settles it.
  game_.MatchBot();
}

void MatchStarter::Update() {
  if (searchWanted_) StartWantedSearch();
  if (searching_) WatchSearch();
}
