#include "economy/UnlocksManager.h"

UnlocksManager* UnlocksManager::instance = nullptr;

UnlocksManager::UnlocksManager() {
  instance = this;
}

UnlocksManager::~UnlocksManager() {
  if (instance == this) instance = nullptr;
}

void UnlocksManager::AddToUnlocksQueue(std::string unlockKey) {
  unlockStrings.push_back(std::move(unlockKey));
}
