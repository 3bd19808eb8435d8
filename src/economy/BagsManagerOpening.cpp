/*
 * Rolls a bag's rewards, credits them and stages their reveal. OpenBag clears the previous
 * opening, builds the reward list with GetRandomItemForBag, deals it in random order onto the
 * pooled cards and then credits the player. Cards must be set up before the crediting, because
 * Reset reads ownership to choose a tag. Each revealed card reports to CheckForFinishedOpening,
 * and CloseBagScreen works only once the count reaches rewardsGlobalAmount.
 */
#include <algorithm>
#include <optional>

#include "common/ItemId.h"
#include "common/Random.h"
#include "economy/BagRewardCard.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/NotiBalls.h"
#include "economy/StoreManager.h"
#include "game/AudioManager.h"
#include "game/FlowControls.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/settings/DeviceSettings.h"
#include "services/DataManager.h"

namespace {
int BaseCoins(int tier) {
  if (tier <= 1) return 25;
  if (tier == 2) return 50;
  if (tier == 3) return 100;
  return 250;
}

// The rarities a tier tries, in order, before the commons are dropped.
std::vector<int> RarityOrder(int tier, int r, const CollectionManager* items) {
  std::vector<int> order;
  // In tier 5 the roll chooses which rarity is tried first, in bands of about a fifth each; the
  // others follow as fallbacks.
  if (tier == 5) {
    if (r <= 19)
      order = {1, 2, 3, 4, 5};
    else if (r <= 39)
      order = {2, 1, 3, 4, 5};
    else if (r <= 59)
      order = {3, 2, 1, 4, 5};
    else if (r <= 79)
      order = {4, 3, 2, 1, 5};
    else
      order = {5, 4, 3, 2, 1};
    auto drop = [&order](int rarity) { std::erase(order, rarity); };
    // High rarities need a foothold: 5 requires an owned item of rarity 4, and both 4 and 5
    // require one of rarity 3. A roll of 85 without any rarity 3 item leaves {3, 2, 1}.
    if (!items || !items->OwnsAnyFromRarity(4)) drop(5);
    if (!items || !items->OwnsAnyFromRarity(3)) {
      drop(5);
      drop(4);
    }
  } else {
    // Lower tiers try their own rarity and its two neighbours, with about a third of the rolls
    // starting at each.
    if (r <= 32)
      order = {tier - 1, tier, tier + 1};
    else if (r <= 65)
      order = {tier, tier - 1, tier + 1};
    else
      order = {tier + 1, tier, tier - 1};
  }
  // Tier 0 starts from -1, 0 and 1, so only 1 remains whatever the roll.
  std::erase_if(order, [](int rarity) { return rarity < 1; });
  return order;
}
}  // namespace

std::string BagsManager::GetRandomItemForBag(int tier) {
  CollectionManager* items = CollectionManager::instance;
  // The upper bound of Range is exclusive, as the index picks below rely on, so this gives 0 to
  // 100.
  const int r = random().Range(0, 101);
  if (!items) return "None";
  const bool gripsToo = DataManager::instance &&
                        DataManager::instance->GetStat(nullptr, DataManager::statsBagsOpened) > 4;
  // The first rarity with a candidate wins; later ones are tried only when the earlier ones have
  // nothing left to give.
  for (int rarity : RarityOrder(tier, r, items)) {
    std::vector<std::string> candidates;
    for (std::string_view type : {"Racket", "Skin", "Move", "Training", "Shoe", "Ball"}) {
      const bool grip = type == "Ball";
      if (grip && !gripsToo) continue;
      const int count = items->GetItemCountWithType(type);
      for (int i = 0; i < count; ++i) {
        if (items->GetItemInfo(type, i, "Rarity").ReadInt32() != rarity) continue;
        // Items already at their ownership limit are left out. Balls are exempt, so they can keep
        // dropping.
        if (!grip && items->IsItemMaxOwnageReached(type, i)) continue;
        candidates.push_back(ItemId{std::string(type), i}.ToText());
      }
    }
    // The draw is even over all candidates, so a type with more matching items comes up more
    // often.
    if (!candidates.empty())
      return candidates[static_cast<size_t>(
          random().Range(0, static_cast<int>(candidates.size())))];
  }
  return "None";
}

void BagsManager::OpenBag(int tier, std::string_view type) {
  CollectionManager* items = CollectionManager::instance;
  bagOpeningScreenShown = true;
  bagInfoScreenShown = false;
  openingTier = tier;
  // Stopping the old card sequences keeps a reveal left from the previous bag from counting toward
  // this one. The loop below does the same for cards still waiting to appear.
  for (BagRewardCard* card : rewardCards) {
    card->StopAllSequences();
    card->shown = false;
    card->node()->SetActive(false);
  }
  for (int k = 0; k < 6; ++k) StopSequence("ShowCard" + std::to_string(k));

  if (DeviceSettings* settings = world() ? world()->settings() : nullptr)
    settings->SetInt(DataManager::guideStartBagOpening, 1);
  if (DataManager::instance) DataManager::instance->SetStats(DataManager::statsBagsOpened, 1, true);
  openingBagInProgress = true;
  // Set before anything is credited and cleared again in CloseBagScreen.
  if (items) items->pauseAllTextUpdates = true;

  // The slot's local notification goes with the phone's notifications, once the game has them.
  if (type == "BagSlot") SetBagInfo(slotSelectedForBagScreen, "Status", DataValue("Empty"));

  topBarHidden = true;
  if (AudioManager* audio = AudioManager::instance) audio->PlayRequestedClip("bagOpening", 0.7f);
  bagAnimationState = 1;
  backgroundButtonEnabled = false;
  continueGroupShown = false;

  // Rewards: coins, then cash or more coins, then usually one item.
  std::vector<std::string> rewards;
  // The factor is 1 or 2, so a tier 3 bag gives 100 or 200 coins here.
  coinRewardToGive = std::max(BaseCoins(tier) * random().Range(1, 3), 25);
  cashRewardToGive = 0;
  rewards.push_back("Currency_" + std::to_string(coinRewardToGive));
  if (random().Value() < 0.05f) {
    // Rolls 0 to 99: 80 in 100 give 1 cash, 15 give 2 and 5 give 3.
    const int v = random().Range(0, 100);
    cashRewardToGive = v <= 79 ? 1 : (v <= 94 ? 2 : 3);
    rewards.push_back("SpecialCurrency_" + std::to_string(cashRewardToGive));
  } else {
    const int more = 25 * tier + 25;
    // Two coin cards share one total: tier 2 with a factor of 1 shows 50 and 75, and 125 is
    // credited in a single call.
    coinRewardToGive += more;
    rewards.push_back("Currency_" + std::to_string(more));
  }
  std::optional<ItemId> item;
  int itemAmount = 1;
  bool itemMark = false;
  const std::string itemText = GetRandomItemForBag(tier);
  // With "None" the item stays unset and the bag has two cards instead of three.
  if (itemText != "None") item = ItemId::Parse(itemText);
  if (item) {
    if (item->type == "Ball") {
      const int w = random().Range(0, 101);
      // Of the 101 rolls, 33 give one ball, 52 give two and 16 give three.
      itemAmount = w <= 32 ? 1 : (w <= 84 ? 2 : 3);
    } else {
      // Read now, because crediting the item further down would change the answer.
      itemMark = items && !items->IsItemOwned(item->type, static_cast<int>(item->number));
    }
    rewards.push_back(itemText);
  }

  // Cards, in a shuffled order.
  rewardsGlobalAmount = static_cast<int>(rewards.size());
  rewardsClaimed = 0;
  currentRewards.clear();
  // Drawing without replacement places each reward exactly once.
  while (!rewards.empty()) {
    const int pick = random().Range(0, static_cast<int>(rewards.size()));
    currentRewards.push_back(rewards[static_cast<size_t>(pick)]);
    rewards.erase(rewards.begin() + pick);
  }
  // Groups are ordered by card count, so three rewards use index 2.
  const auto& group = cardLayouts[static_cast<size_t>(rewardsGlobalAmount - 1)];
  const int variants = static_cast<int>(group.size());
  // The exclusive bound of variants - 1 leaves out the spare last variant: with three variants the
  // roll gives 0 or 1.
  cardLayoutVariant = variants > 1 ? random().Range(0, variants - 1) : 0;
  const std::vector<Vec2>& positions = group[static_cast<size_t>(cardLayoutVariant)];
  for (size_t k = 0; k < currentRewards.size(); ++k) {
    const bool isItem = currentRewards[k] == itemText;
    const int amount = isItem && item && item->type == "Ball" ? itemAmount : 1;
    // The maximum passed on is the highest rarity RarityOrder can try for the tier, so a tier 2
    // bag's best find is 3.
    rewardCards[k]->Reset(tier, std::min(tier + 1, 5), currentRewards[k], amount, positions[k]);
    // The cards appear one after another, at 0.53, 0.74 and 0.95 seconds.
    StartSequence("ShowCard" + std::to_string(k),
                  ShowCardLater(static_cast<int>(k), 0.53f + 0.21f * static_cast<float>(k)));
  }

  // Everything is credited at once; the cards only reveal it.
  if (items) {
    if (item) items->ObtainItem(item->type, static_cast<int>(item->number), itemAmount, itemMark);
    if (coinRewardToGive != 0)
      items->ModifyAmount("Currency", coinRewardToGive, items->defaultSource);
    if (cashRewardToGive != 0)
      items->ModifyAmount("SpecialCurrency", cashRewardToGive, items->defaultSource);
  }
  coinRewardToGive = 0;
  cashRewardToGive = 0;
}

Sequence BagsManager::ShowCardLater(int k, float delay) {
  co_await Wait(delay);
  BagRewardCard* card = rewardCards[static_cast<size_t>(k)];
  card->node()->SetActive(true);
  card->Show();
  if (AudioManager* audio = AudioManager::instance) audio->PlayRequestedClip("bagSpit", 1.0f);
}

void BagsManager::CheckForFinishedOpening() {
  // Relies on each card reporting once, which the claimed check in PressThisCard ensures.
  ++rewardsClaimed;
  if (rewardsClaimed < rewardsGlobalAmount) return;
  continueGroupShown = true;
  backgroundButtonEnabled = true;
}

void BagsManager::CloseBagScreen() {
  // Ignores presses while cards are still unrevealed, and a second press after the screen has
  // closed.
  if (!openingBagInProgress || rewardsClaimed < rewardsGlobalAmount) return;
  openingBagInProgress = false;
  bagOpeningScreenShown = false;
  topBarHidden = false;
  if (CollectionManager::instance) CollectionManager::instance->pauseAllTextUpdates = false;
  // The unlocks reached meanwhile show when the menu is back (the flow controller asks then).
  if (NotiBalls* badges = NotiBalls::instance) badges->UpdateNotificationBalls();
  if (StoreManager::instance) StoreManager::instance->UpdateStore();
  // Still set only when the bag came from the slots-full offer; the match flow, held back during
  // the opening, goes on from here.
  if (bagSlotsFullPopUpShown) {
    bagSlotsFullPopUpShown = false;
    if (ports_.flow) ports_.flow->ShowRematchAndLeave();
  }
}
