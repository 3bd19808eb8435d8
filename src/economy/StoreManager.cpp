#include "economy/StoreManager.h"

#include "common/Log.h"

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

void StoreManager::HandleCantAfford(int32_t amount, std::string_view type) {
  ++cantAffordCount;
  cantAffordAmount = amount;
  cantAffordType = std::string(type);
  Log::Info("Store: not enough " + cantAffordType + " for " + std::to_string(-amount));
}
