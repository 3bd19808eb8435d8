/*
 * Remembers which things are new to the player and works out the menu badges. A marker is a text
 * such as "Racket_3" in one list, backed by a counter for its kind, and both change together in
 * one method that the avatar signal also feeds. Changing markers does not touch the badges: they
 * follow at the next UpdateNotificationBalls, which combines the counters with timers, available
 * upgrades, bags and the flags saying where the player is in the menu.
 */
#include "economy/NotiBalls.h"

#include <algorithm>

#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

NotiBalls* NotiBalls::instance = nullptr;

NotiBalls::NotiBalls() {
  instance = this;
}

NotiBalls::~NotiBalls() {
  if (instance == this) instance = nullptr;
}

void NotiBalls::Subscribe(DataManager& data) {
  avatars_ = data.avatarUnlocked.Connect(
      [this](int avatar) { AddOrRemoveNotificationBalls(true, "Avatar", avatar); });
}

// Returns a pointer to the member, so one table of names serves both reading and changing a
// counter. A kind not listed gives nullptr: its items can still be marked as new, but nothing
// counts them.
int NotiBalls::*NotiBalls::CounterOf(std::string_view itemType) {
  if (itemType == "Racket") return &NotiBalls::newRackets;
  if (itemType == "Skin") return &NotiBalls::newSkins;
  if (itemType == "Move") return &NotiBalls::newMoves;
  if (itemType == "Training") return &NotiBalls::newTrainings;
  if (itemType == "Shoe") return &NotiBalls::newShoes;
  if (itemType == "Hall") return &NotiBalls::newHalls;
  if (itemType == "Avatar") return &NotiBalls::newAvatars;
  if (itemType == "Chat") return &NotiBalls::newChats;
  return nullptr;
}

int NotiBalls::Count(std::string_view itemType) const {
  int NotiBalls::*counter = CounterOf(itemType);
  return counter ? this->*counter : 0;
}

void NotiBalls::AddOrRemoveNotificationBalls(bool add, std::string_view itemType, int itemIndex) {
  const std::string id = std::string(itemType) + "_" + std::to_string(itemIndex);
  int NotiBalls::*counter = CounterOf(itemType);
  if (add) {
    // Duplicates are kept: marking the same item twice makes two entries and raises the counter by
    // 2, so it takes two removals before the item stops being new.
    newItemsList.push_back(id);
    if (counter) ++(this->*counter);
    return;
  }
  auto it = std::find(newItemsList.begin(), newItemsList.end(), id);
  // Removing an item without a marker must leave the counter alone, or it would drift away from
  // the list and could fall below 0.
  if (it == newItemsList.end()) return;
  newItemsList.erase(it);
  if (counter) --(this->*counter);
}

bool NotiBalls::IsItemNew(std::string_view itemType, int itemIndex) const {
  // Has to be built exactly as in AddOrRemoveNotificationBalls, since markers are compared as
  // whole texts.
  const std::string id = std::string(itemType) + "_" + std::to_string(itemIndex);
  return std::find(newItemsList.begin(), newItemsList.end(), id) != newItemsList.end();
}

namespace {
// Shows the badge with amount when the condition holds and amount is above 0, else hides it.
void ShowIf(NotificationBall& ball, int amount, bool condition) {
  if (condition && amount > 0) {
    ball.UpdateBall(amount);
  } else {
    ball.Hide();
  }
}

// A missing manager gives 0 here and in Upgrades, and ShowIf hides a badge whose amount is 0.
int TimerAmount(std::string_view kind) {
  TimersManager* timers = TimersManager::instance;
  return timers ? static_cast<int>(timers->GetMiscTimerInfo(kind, "Amount")) : 0;
}

int Upgrades(std::string_view itemType) {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->GetAvailableUpgradesCountWithType(itemType) : 0;
}
}  // namespace

void NotiBalls::UpdateNotificationBalls() {
  const int freeBag = TimerAmount("FreeBag");
  const int adBag = TimerAmount("AdBag");
  const int clubBag = TimerAmount("ClubBag");
  const int freeSpinner = TimerAmount("FreeSpinner");
  const int adSpinner = TimerAmount("AdSpinner");
  // Bags and spins count only while their store section is shown; the club bag counts regardless.
  // With 1 free bag, 2 ad bags, 1 club bag and 1 free spin while the spinner section is hidden,
  // the sum is 3 + 0 + 1 = 4.
  const int store = (storeBagSectionShown ? freeBag + adBag : 0) +
                    (storeSpinnerSectionShown ? freeSpinner + adSpinner : 0) + clubBag;
  // A tab's badge is hidden while the player is in that tab; the same rule holds for the items and
  // play tabs below.
  ShowIf(storeTabBall, store, menuSection != 0);
  ShowIf(spinnerBall, freeSpinner + adSpinner, storeSpinnerSectionShown);

  ShowIf(racketsBall, newRackets, true);
  ShowIf(skinsBall, newSkins, true);
  ShowIf(specialsBall, newMoves, true);
  ShowIf(trainingsBall, newTrainings, true);
  ShowIf(shoesBall, newShoes, true);

  const int racketUpgrades = Upgrades("Racket");
  const int specialUpgrades = Upgrades("Move");
  const int skinUpgrades = Upgrades("Skin");
  const int trainingUpgrades = Upgrades("Training");
  const int shoeUpgrades = Upgrades("Shoe");
  ShowIf(racketUpgradesBall, racketUpgrades, true);
  ShowIf(specialUpgradesBall, specialUpgrades, true);
  ShowIf(skinUpgradesBall, skinUpgrades, true);
  ShowIf(trainingUpgradesBall, trainingUpgrades, true);
  ShowIf(shoeUpgradesBall, shoeUpgrades, true);
  // The items tab has two separate badges, one summing upgrades and one summing new items, both
  // hidden while that tab is open.
  const bool awayFromItems = menuSection != 1;
  ShowIf(itemsTabUpgradesBall,
         racketUpgrades + specialUpgrades + skinUpgrades + trainingUpgrades + shoeUpgrades,
         awayFromItems);
  ShowIf(itemsTabBall, newRackets + newSkins + newMoves + newTrainings + newShoes, awayFromItems);

  const bool awayFromPlay = menuSection != 2;
  const int bags = BagsManager::instance ? BagsManager::instance->GetBagNotiballAmount() : 0;
  ShowIf(playTabBagsBall, bags, awayFromPlay);
  ShowIf(playTabBall, newHalls, awayFromPlay);

  // The profile badge sums what its two pages show separately. Opening the profile hides the sum,
  // while a page's own badge stays until that page is shown.
  ShowIf(profileBall, newAvatars + newChats, !profileOpen);
  ShowIf(chatsBall, newChats, !profileChatPageShown);
  ShowIf(achievementsBall, newAvatars, !profileAchievementPageShown);
}
