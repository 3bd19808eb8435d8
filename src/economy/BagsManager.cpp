#include "economy/BagsManager.h"

BagsManager* BagsManager::instance = nullptr;

BagsManager::BagsManager() {
  instance = this;
}

BagsManager::~BagsManager() {
  if (instance == this) instance = nullptr;
}

void BagsManager::SubLoaded() {
  ++subLoadedCount;
}
