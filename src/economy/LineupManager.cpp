#include "economy/LineupManager.h"

LineupManager* LineupManager::instance = nullptr;

LineupManager::LineupManager() {
  instance = this;
}

LineupManager::~LineupManager() {
  if (instance == this) instance = nullptr;
}

void LineupManager::SubLoaded() {
  ++subLoadedCount;
}
