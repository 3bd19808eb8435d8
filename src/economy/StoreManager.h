#pragma once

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
};
