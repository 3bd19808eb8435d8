#include "economy/StoreManager.h"

StoreManager* StoreManager::instance = nullptr;

StoreManager::StoreManager() {
  instance = this;
}

StoreManager::~StoreManager() {
  if (instance == this) instance = nullptr;
}

void StoreManager::SubLoaded() {
  ++subLoadedCount;
}
