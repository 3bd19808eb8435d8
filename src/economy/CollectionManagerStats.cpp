// Item levels bought with coins and spare copies, the stats the levels raise, the equipped
// items' totals and the multipliers they give on the court, and the item screen's state.
#include <algorithm>
#include <array>

#include "economy/CollectionManager.h"
#include "economy/StatElementScript.h"
#include "game/AnimationCurve.h"
#include "game/AudioManager.h"
#include "game/CurveLibrary.h"
#include "platform/engine/Node.h"

namespace {
// The largest gain each stat can give, at the index of the stat number: the first one raises its
// multiplier to at most 1.035 when the curve stays within 1.
constexpr std::array<float, 4> kStatWeights{0.035f, 0.23f, 0.09f, 0.13f};
constexpr int kFullEffectTotal = 36;  // from this total on a stat gives its whole weight
constexpr int32_t kClubPrice = 999999999;
constexpr float kPurchaseVolume = 0.9f;
constexpr float kUpgradeVolume = 0.5f;
// The equipped types that add to the totals. Moves are left out because GetStat gives 0 for them.
constexpr const char* kStatTypes[] = {"Racket", "Skin", "Training", "Shoe", "Ball"};

// Coins for the next level by rarity, at the index of the current level.
const std::vector<int32_t>& PriceRow(int rarity) {
  static const std::vector<std::vector<int32_t>> rows{
      {25},
      {100, 500, 1000, 2500},
      {250, 1000, 2500, 5000},
      {1000, 2500, 5000, 10000, 50000, 100000},
      {10000, 25000, 50000, 75000, 100000, 100000, 100000},
      {50000, 100000, 250000, 500000, 750000, 1000000, 2500000, 5000000, 10000000},
  };
  static const std::vector<int32_t> club{kClubPrice};
  // A rarity outside the table gets the one-entry club row, so the returned row is never empty.
  return rarity >= 0 && rarity < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(rarity)]
                                                               : club;
}

int RarityOf(const CollectionManager& c, std::string_view type, int index) {
  return c.GetItemInfo(type, index, "Rarity").ReadInt32();
}

// The same cap as the "Level" fact: a save above the highest level counts as the highest.
int LevelOf(const CollectionManager& c, std::string_view type, int index) {
  return std::min(c.ReadItemSave(type, "Upgrade", index), c.GetItemMaxPotentialLevel(type, index));
}
}  // namespace

int32_t CollectionManager::GetStat(std::string_view itemType, int itemIndex, int statNumber) const {
  if (itemType == "Move" || statNumber < 0 || statNumber > 3) return 0;
  const int base = GetBaseStats(itemType, itemIndex)[static_cast<size_t>(statNumber)];
  // A stat the item lacks stays at 0 whatever its level. A base of 3 at level 2 gives 5.
  if (base <= 0) return base;
  return base + LevelOf(*this, itemType, itemIndex);
}

int CollectionManager::GetTotalStats(int stat) const {
  int total = 0;
  for (const char* type : kStatTypes) total += GetStat(type, GetSelectedItemIndex(type), stat);
  return total;
}

float CollectionManager::GetStatModifier(int stat, int total) const {
  // An unknown stat gives a neutral multiplier.
  if (stat < 0 || stat > 3) return 1.0f;
  float c = 1.0f;
  if (total < kFullEffectTotal) {
    // The total is scaled so that 35 reads the curve at 1.0 and 14 at 0.4. If the curve gives 0.5
    // for stat 1, the multiplier is 1 + 0.23 * 0.5 = 1.115.
    c = CurveLibrary::Shared()
            .Get("statEffectivenessCurve")
            .Evaluate(static_cast<float>(total) / 35.0f);
  }
  return 1.0f + kStatWeights[static_cast<size_t>(stat)] * c;
}

int32_t CollectionManager::GetUpgradePrice(std::string_view itemType, int itemIndex) const {
  const std::vector<int32_t>& row = PriceRow(RarityOf(*this, itemType, itemIndex));
  const int level = LevelOf(*this, itemType, itemIndex);
  // The current level picks the price of the next one: rarity 1 at level 1 costs 500, or 1000 for
  // a move. The clamp keeps the index inside the row.
  const int32_t price =
      row[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(row.size()) - 1))];
  // The club price is a marker as well as a number, so it is returned as it is and not doubled for
  // moves.
  if (price == kClubPrice) return price;
  return itemType == "Move" ? price * 2 : price;
}

int CollectionManager::GetUpgradesAvailableForItem(std::string_view itemType, int itemIndex) const {
  const int32_t owned = ReadItemSave(itemType, "Ownage", itemIndex);
  const int32_t upgrade = ReadItemSave(itemType, "Upgrade", itemIndex);
  // The first copy is the item itself and each level has used one more: 4 copies at level 1 leave
  // 2. The test keeps the result from going negative when there are no spare copies.
  return upgrade < owned ? owned - upgrade - 1 : 0;
}

// True when no copy is left to pay for a level, such as 3 copies at level 2. More copies can make
// it false again, unlike IsItemAbsolutelyMaxed, which compares with the highest level.
bool CollectionManager::IsItemMaxed(std::string_view itemType, int itemIndex) const {
  return ReadItemSave(itemType, "Upgrade", itemIndex) >=
         ReadItemSave(itemType, "Ownage", itemIndex) - 1;
}

bool CollectionManager::IsItemAbsolutelyMaxed(std::string_view itemType, int itemIndex) const {
  // "Current" stands for the item on the item screen, and the index passed with it is ignored.
  if (itemType == "Current") {
    return IsItemAbsolutelyMaxed(itemTypeSelectedForItemScreen, itemIndexSelectedForItemScreen);
  }
  // Items without levels compare 0 with 0 and so count as fully maxed.
  return LevelOf(*this, itemType, itemIndex) >= GetItemMaxPotentialLevel(itemType, itemIndex);
}

int CollectionManager::GetAvailableUpgradesCountWithType(std::string_view itemType) const {
  int count = 0;
  for (int i = 0, n = GetItemCountWithType(itemType); i < n; ++i) {
    if (IsItemOwned(itemType, i)) count += GetUpgradesAvailableForItem(itemType, i);
  }
  return count;
}

void CollectionManager::OpenItemScreen(std::string_view itemType, int itemIndex) {
  if (itemScreen) itemScreen->SetActive(true);
  // Type and index must be stored before UpdateItemScreen, which takes the item from these fields.
  itemTypeSelectedForItemScreen = std::string(itemType);
  itemIndexSelectedForItemScreen = itemIndex;
  UpdateItemScreen(true);
}

void CollectionManager::CloseItemScreen() {
  if (itemScreen && itemScreen->activeSelf()) itemScreen->SetActive(false);
}

// Clears the flags and derives them again from the saves, so it can be called after any change.
// Pass false to leave the stat rows and a move's specialInfoState alone, as UpgradeItem does while
// its rows are animating.
void CollectionManager::UpdateItemScreen(bool updateStats) {
  const std::string& type = itemTypeSelectedForItemScreen;
  const int index = itemIndexSelectedForItemScreen;
  equipGroupShown = ranOutGroupShown = equippedMarkShown = false;
  maxLevelText.clear();
  itemScreenFirstTime = false;
  const int highest = GetItemMaxPotentialLevel(type, index);
  if (type == "Ball") {
    maxLevelText = "consumed on loss";
  } else if (highest + 1 > 1) {
    // Levels are saved from 0 but shown from 1, so a highest level of 3 reads "max level 4". Items
    // without levels show no text.
    maxLevelText = "max level " + std::to_string(highest + 1);
  }
  if (updateStats) {
    // Every row is hidden first, because the item shown before may have used more of them.
    for (StatElementScript* row : statRows)
      if (row) row->node()->SetActive(false);
    for (int k = 0; k < 4; ++k) {
      const int32_t value = GetStat(type, index, k);
      if (value <= 0 || k >= static_cast<int>(statRows.size()) || !statRows[static_cast<size_t>(k)])
        continue;
      StatElementScript* row = statRows[static_cast<size_t>(k)];
      row->node()->SetActive(true);
      row->OnSpawn(k, value, true);
    }
    // A move starts at 2 when it has reached its highest level and at 0 otherwise; 1 and 3 are set
    // during an upgrade.
    if (type == "Move") specialInfoState = IsItemAbsolutelyMaxed(type, index) ? 2 : 0;
  }
  upgradeGroupShown = maxedGroupShown = fullyMaxedGroupShown = false;
  if (type != "Ball") {
    // Tested before the spare copies, since an item at its highest level may still have some and
    // must not offer another upgrade.
    if (IsItemAbsolutelyMaxed(type, index)) {
      fullyMaxedGroupShown = true;
    } else if (GetUpgradesAvailableForItem(type, index) > 0) {
      upgradeGroupShown = true;
    } else {
      maxedGroupShown = true;
    }
  }
  if (IsItemOwned(type, index)) {
    equipGroupShown = true;
    equippedMarkShown = GetSelectedItemIndex(type) == index;
    if (type == "Ball" && ReadItemSave(type, "Ownage", index) <= 0 && index != 0) {
      equipGroupShown = false;
      ranOutGroupShown = true;
    }
  }
  const auto& descriptions = catalogue.moveDescriptions;
  specialInfoText = type == "Move" && index >= 0 && index < static_cast<int>(descriptions.size())
                        ? descriptions[static_cast<size_t>(index)]
                        : std::string();
}

bool CollectionManager::UpgradeItem() {
  const std::string type = itemTypeSelectedForItemScreen;
  const int index = itemIndexSelectedForItemScreen;
  // A large grant can leave spare copies beyond what the highest level uses: they buy nothing.
  if (!IsItemOwned(type, index) || GetUpgradesAvailableForItem(type, index) < 1 ||
      IsItemAbsolutelyMaxed(type, index))
    return false;
  // The level is read with the cap, so the value saved below is one above what the player saw.
  const int level = LevelOf(*this, type, index);
  // The price depends on the current level, so it is paid before the new level is saved. A refused
  // payment leaves the item as it was.
  if (!ModifyAmount("Currency", -GetUpgradePrice(type, index), nullptr)) return false;
  float delay = 0.25f;
  for (StatElementScript* row : statRows) {
    if (!row || !row->node()->activeSelf()) continue;
    // Each visible row gets the stat from before the upgrade, because the new level is saved after
    // this loop. The delays let the rows play in turn: 0.25, 1.0, then 1.75.
    row->UpgradeStat(GetStat(type, index, row->thisStatIndex), delay);
    delay += 0.75f;
  }
  ChangeItemState(type, index, level + 1, "Upgrade");
  UpdateItemScreen(false);
  UpdateCollection();
  if (AudioManager* audio = AudioManager::instance)
    audio->PlayRequestedClip(audio->purchaseSound, kPurchaseVolume);
  if (type == "Move") {
    // State 1 is what SpecialUpgrade shows during its effect. A further upgrade in that time sets
    // 3 until the state is next changed by the sequence.
    if (specialInfoState == 1) specialInfoState = 3;
    StartSequence("SpecialUpgrade", SpecialUpgrade());
  }
  return true;
}

// Waits 0.25 seconds, shows state 1 with the sound, then settles one second later. The closing
// state is read from the item on the screen at that moment, so it includes the level just bought.
Sequence CollectionManager::SpecialUpgrade() {
  co_await Wait(0.25f);
  specialInfoState = 1;
  if (AudioManager* audio = AudioManager::instance)
    audio->PlayRequestedClip(audio->upgradeSound, kUpgradeVolume);
  co_await Wait(1.0f);
  specialInfoState = IsItemAbsolutelyMaxed("Current", 0) ? 2 : 0;
}

void CollectionManager::PressStatInfo(int stat) {
  // The tool-tip itself comes with the menus; the hint is what it will show.
  lastStatHint = StatHint(stat);
}
