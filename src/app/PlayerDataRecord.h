#pragma once

#include <cstdint>
#include <string_view>

#include "game/PlayerRecord.h"
#include "services/DataManager.h"

// The local player's record read from the player's statistics in their cloud document.
class PlayerDataRecord : public PlayerRecord {
 public:
  int64_t Stat(std::string_view key) const override {
    DataManager* data = DataManager::instance;
    return data ? data->GetStat(nullptr, key) : 0;
  }
};
