#pragma once

#include "platform/engine/Behaviour.h"

// The four bag slots and bag opening; for now it only hears that the player data is loaded.
class BagsManager : public Behaviour {
 public:
  BagsManager();
  ~BagsManager() override;

  // The one bags manager of the running game, or nullptr.
  static BagsManager* instance;

  // The player data was loaded.
  void SubLoaded();
  // Number of times SubLoaded ran.
  int subLoadedCount = 0;
};
