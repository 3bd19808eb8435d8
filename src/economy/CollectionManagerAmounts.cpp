#include "economy/CollectionManager.h"

#include "services/CloudManager.h"
#include "services/DataManager.h"

void CollectionManager::LoadAmounts() {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  if (cloud->Read(DataManager::coinsKey).IsNull()) {
    cloud->Write(DataManager::coinsKey, kStartingCoins);
  }
  if (cloud->Read(DataManager::cashKey).IsNull()) {
    cloud->Write(DataManager::cashKey, kStartingCash);
  }
}

void CollectionManager::FixedUpdate() {}
