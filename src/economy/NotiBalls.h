#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"

// The "new" markers on items, halls and avatars the player has not looked at yet, and the
// per-kind counters the menu badges show. Kept in memory only; empty at every start.
class NotiBalls : public Behaviour {
 public:
  NotiBalls();
  ~NotiBalls() override;

  // The one marker keeper of the running game, or nullptr.
  static NotiBalls* instance;

  // Adds a marker for an item (add) or removes one occurrence of it.
  void AddOrRemoveNotificationBalls(bool add, std::string_view itemType, int itemIndex);
  // True while the item carries a marker.
  bool IsItemNew(std::string_view itemType, int itemIndex) const;
  // The counter of a kind; 0 for kinds without one.
  int Count(std::string_view itemType) const;

  std::vector<std::string> newItemsList;
  int newRackets = 0;
  int newSkins = 0;
  int newMoves = 0;
  int newTrainings = 0;
  int newShoes = 0;
  int newHalls = 0;
  int newAvatars = 0;
  int newChats = 0;

 private:
  static int NotiBalls::*CounterOf(std::string_view itemType);
};
