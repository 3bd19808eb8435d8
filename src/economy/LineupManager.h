#pragma once

#include "platform/engine/Behaviour.h"

// The saved equipment line-ups; the current line-up stays selected when the data loads.
class LineupManager : public Behaviour {
 public:
  LineupManager();
  ~LineupManager() override;

  // The one line-up manager of the running game, or nullptr.
  static LineupManager* instance;

  // The player data was loaded.
  void SubLoaded();
  // Number of times SubLoaded ran.
  int subLoadedCount = 0;
};
