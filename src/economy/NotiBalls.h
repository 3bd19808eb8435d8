#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/NotificationBall.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class DataManager;

// The "new" markers on items, halls and avatars the player has not looked at yet, the per-kind
// counters, and the menu badges drawn from them, the timers and the holdings. Kept in memory
// only; empty at every start.
class NotiBalls : public Behaviour {
 public:
  NotiBalls();
  ~NotiBalls() override;

  // The one marker keeper of the running game, or nullptr.
  static NotiBalls* instance;

  // Marks every avatar the statistics unlock as new.
  void Subscribe(DataManager& data);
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

  // Redraws every badge from the timers, the new-item counters and the stored holdings.
  void UpdateNotificationBalls();

  // Where the menu is, as the badges need it (set by the menu and the profile screen).
  int menuSection = 2;  // 0 store, 1 items, 2 play
  bool storeBagSectionShown = true;
  bool storeSpinnerSectionShown = true;
  bool profileOpen = false;
  bool profileChatPageShown = false;
  bool profileAchievementPageShown = false;
  NotificationBall profileBall;
  NotificationBall achievementsBall;
  NotificationBall chatsBall;
  NotificationBall storeTabBall;
  NotificationBall itemsTabBall;
  NotificationBall playTabBall;
  NotificationBall racketsBall;
  NotificationBall specialsBall;
  NotificationBall skinsBall;
  NotificationBall trainingsBall;
  NotificationBall shoesBall;
  NotificationBall itemsTabUpgradesBall{NotificationBall::Kind::Upgrade};
  NotificationBall racketUpgradesBall{NotificationBall::Kind::Upgrade};
  NotificationBall skinUpgradesBall{NotificationBall::Kind::Upgrade};
  NotificationBall specialUpgradesBall{NotificationBall::Kind::Upgrade};
  NotificationBall trainingUpgradesBall{NotificationBall::Kind::Upgrade};
  NotificationBall shoeUpgradesBall{NotificationBall::Kind::Upgrade};
  NotificationBall playTabBagsBall{NotificationBall::Kind::Bag};
  NotificationBall spinnerBall;

 private:
  static int NotiBalls::*CounterOf(std::string_view itemType);

  Connection avatars_;
};
