#pragma once

#include <string>
#include <vector>

#include "SignedInAuth.h"
#include "StoreWorld.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"

// The store world with a signed-in player, and helpers to set the stored trophies, the trophy
// record, the remote fees and a small hall table.
struct HallsWorld {
  SignedInAuth auth;  // outlives the cloud manager, which listens to it
  StoreWorld game;
  HallManager& halls = *game.halls;
  RankManager& ranks = *game.ranks;
  CloudManager& cloud = *game.cloud;

  HallsWorld() { cloud.SetServices(nullptr, &auth); }
  ~HallsWorld() { cloud.SetServices(nullptr, nullptr); }

  // The stored trophies (the counters take them as at loading) and the trophy record.
  void SetTrophies(int32_t trophies) {
    cloud.Write(DataManager::trophyKey, trophies);
    game.collection->LoadAmounts();
  }
  void SetRecord(int32_t record) {
    game.data->SetStats(DataManager::statsTrophyRecordKey, record, false);
  }
  int32_t Trophies() const { return cloud.ReadAmount(DataManager::trophyKey); }
  void SetFees(std::vector<int> fees) { game.data->entryFees = std::move(fees); }

  // n halls with the given unlock requirements (hall i: win 30, loss 30, limit 400).
  void SetHalls(const std::vector<int32_t>& unlockReqs) {
    halls.halls.clear();
    for (size_t i = 0; i < unlockReqs.size(); ++i) {
      HallManager::Hall hall;
      hall.hallName = "Hall" + std::to_string(i);
      hall.unlockReq = unlockReqs[i];
      hall.trophyLimit = 400;
      hall.trophyWin = 30;
      hall.trophyLoss = 30;
      halls.halls.push_back(hall);
    }
  }
};
