#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"

// The store and its offers; loading the player data needs nothing of it.
class StoreManager : public Behaviour {
 public:
  StoreManager();
  ~StoreManager() override;

  // The one store manager of the running game, or nullptr.
  static StoreManager* instance;

  // The player data was loaded.
  void SubLoaded();
  // Number of times SubLoaded ran.
  int subLoadedCount = 0;

  // Spending was refused: opens the offers for that amount type with the (negative) amount
  // asked for. Until the offers screen exists it remembers the request.
  void HandleCantAfford(int32_t amount, std::string_view type);
  int cantAffordCount = 0;
  // Redraws the store and the spinner screen (counted until the store screens draw them).
  void UpdateStore() { ++storeRefreshes; }
  void UpdateSpinnerScreen() { ++spinnerScreenRefreshes; }
  int storeRefreshes = 0;
  int spinnerScreenRefreshes = 0;
  int32_t cantAffordAmount = 0;
  std::string cantAffordType;
};
