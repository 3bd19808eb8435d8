#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

// The unlock screen's queue of newly reached halls, ranks and avatars ("Hall_2", "Avatar_5"),
// shown one after another when the player is back in the menu.
class UnlocksManager : public Behaviour {
 public:
  UnlocksManager();
  ~UnlocksManager() override;

  // The one unlocks manager of the running game, or nullptr.
  static UnlocksManager* instance;

  // Adds an unlock to the end of the queue.
  void AddToUnlocksQueue(std::string unlockKey);

  // The queue, in the order the unlocks were reached.
  std::vector<std::string> unlockStrings;
};
