#pragma once

#include <vector>

#include "economy/AvatarRecord.h"
#include "platform/engine/Behaviour.h"

// The item catalogue and the player's ownership of items. For now it holds the avatar catalogue
// and gives a new player the starting coins and cash once the player data is loaded.
class CollectionManager : public Behaviour {
 public:
  CollectionManager();
  ~CollectionManager() override;

  // The one collection manager of the running game, or nullptr.
  static CollectionManager* instance;

  // Coins and cash a new player starts with.
  static constexpr int kStartingCoins = 300;
  static constexpr int kStartingCash = 3;

  // The player data was loaded: a player without coins or cash gets the starting amounts.
  void SubLoaded();
  // Number of times SubLoaded ran.
  int subLoadedCount = 0;

  // The avatar catalogue, in list order (scene data).
  std::vector<AvatarRecord> avatars;
  // The avatars the game ships with.
  static std::vector<AvatarRecord> StarterAvatars();

  // ---- Stats (CollectionManagerStats.cpp) ----
  // The local player's total of a stat (0 strength, 1 curve, 2 agility, 3 reach) over the
  // equipped items.
  int GetTotalStats(int stat) const;
  // The multiplier a stat total gives on the court.
  float GetStatModifier(int stat, int total) const;
};
