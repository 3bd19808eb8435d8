/*
 * Runs the bag info screen and what its buttons do to a slot's bag. A pressed slot is remembered
 * in slotSelectedForBagScreen before the screen opens, and the start, pay and reduce steps later
 * act on that remembered slot, as does the timer name "BagSlot". Opening the screen clears its
 * shown state, then fills in what the slot's status calls for. The price and the reduction it
 * works out stay in members, which PremiumOpen and ReduceProgressTime use afterwards.
 */
#include <algorithm>
#include <cmath>

#include "common/Log.h"
#include "common/Ticks.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/StoreManager.h"
#include "game/AudioManager.h"
#include "game/FlowControls.h"
#include "game/TimeText.h"
#include "platform/engine/World.h"
#include "platform/settings/DeviceSettings.h"
#include "services/DataManager.h"

namespace {
// In seconds. The price curve is read at the wait's share of this span, so any longer wait reads
// the curve's right end.
constexpr float kTwoDays = 172800.0f;
}  // namespace

void BagsManager::BagSlotPressed(int slot) {
  if (GetBagState(slot) == "Empty") {
    if (ports_.flow) ports_.flow->ShowPopUpMessage("Win games to get more bags!");
    return;
  }
  slotSelectedForBagScreen = slot;
  OpenBagInfoScreen(GetBagTier(slot), "BagSlot");
}

void BagsManager::OpenBagInfoScreen(int tier, std::string_view type) {
  bagInfoScreenShown = true;
  bagInfoTier = tier;
  openNowButtonShown = startButtonShown = reduceButtonShown = false;
  DeviceSettings* settings = world() ? world()->settings() : nullptr;
  // The hand shows until the first countdown is started, when StartProgressingBag sets this flag
  // to 1. Without settings it stays hidden.
  startGuideHandShown = settings && settings->GetInt(DataManager::guideStartBagOpening, 0) == 0;
  openingTimeText.clear();
  infoTimerShown = false;
  infoTimerText.clear();
  bagInfoSprite = BagOf(tier).bagSprite;
  bagInfoName = BagOf(tier).name;

  // The rarities the tier can give, centred on its own.
  possibleRarityCards.fill(-1);
  // Cards left at -1 stay unused. The lowest tier has nothing below it, so its own rarity takes
  // the middle card and the next one the card after it.
  if (tier <= 0) {
    possibleRarityCards[2] = 0;
    possibleRarityCards[3] = 1;
  } else if (tier <= 4) {
    // Gives the tier below, the tier itself and the one above on cards 1 to 3: tier 3 yields 2, 3
    // and 4.
    for (int k = 1; k <= 3; ++k) possibleRarityCards[static_cast<size_t>(k)] = tier - 2 + k;
  } else {
    for (int k = 0; k < 5; ++k) possibleRarityCards[static_cast<size_t>(k)] = k + 1;
  }

  // Any other type is a plain preview: no slot stands behind it, so the buttons and timer cleared
  // above stay hidden.
  if (type != "BagSlot") return;
  openNowButtonShown = true;
  UpdatePremiumPrice();
  const std::string state = GetBagState(slotSelectedForBagScreen);
  if (state == "Pending") {
    startButtonShown = true;
    openingTimeText = "Opening time: " + BagOf(tier).openingTimeSimple;
  } else if (state == "Progress") {
    reduceButtonShown = true;
    infoTimerShown = true;
    infoTimerText =
        "ready in " + timetext::FloatIntoTime(static_cast<float>(GetTimeLeft("BagSlot")), true);
    UpdateReduceButton();
  } else if (state == "Ready") {
    // A finished bag needs no further choice, so pressing its slot opens it straight away.
    OpenBag(tier, "BagSlot");
  }
}

void BagsManager::CloseBagInfoScreen() {
  bagInfoScreenShown = false;
}

void BagsManager::StartProgressingBag() {
  const int slot = slotSelectedForBagScreen;
  if (GetBagState(slot) != "Pending") return;
  if (DeviceSettings* settings = world() ? world()->settings() : nullptr)
    settings->SetInt(DataManager::guideStartBagOpening, 1);
  if (AudioManager* audio = AudioManager::instance) audio->PlayRequestedClip("bagTimerStart", 1.0f);
  SetBagInfo(slot, "Status", DataValue("Progress"));
  // The slot is named by number because HandleTimer ignores the plain "BagSlot" name.
  HandleTimer("BagSlot_" + std::to_string(slot), "Start",
              static_cast<float>(BagOf(GetBagTier(slot)).openingTimeSecs));
  UpdateBagSlots();
  CloseBagInfoScreen();
}

// Price of skipping a wait: whole 20-minute blocks times the curve's factor, never below 1. With
// 7200 seconds there are 6 blocks, so a factor of 0.75 gives 4.5, rounded to 4.
int32_t BagsManager::GetCashPriceForTime(int32_t seconds, bool forOffer) const {
  // A pending bag has no running countdown to measure, so its full opening time replaces the
  // seconds passed in. Offers keep the caller's seconds.
  if (!forOffer && GetBagState(slotSelectedForBagScreen) == "Pending")
    seconds = BagOf(GetBagTier(slotSelectedForBagScreen)).openingTimeSecs;
  const float c =
      openingPriceCurve.Evaluate(std::clamp(static_cast<float>(seconds) / kTwoDays, 0.0f, 1.0f));
  // Both divisions drop the remainder: 3599 seconds are 59 minutes and count as 2 blocks. Under 20
  // minutes there are 0 blocks, and the minimum price applies.
  const int32_t blocks = (seconds / 60) / 20;
  // nearbyint rounds halves to even under the default rounding mode.
  const double price = std::nearbyint(static_cast<double>(blocks) * static_cast<double>(c));
  return price < 2.0 ? 1 : static_cast<int32_t>(price);
}

// PremiumOpen charges the number stored here, so the price paid is the one last worked out.
void BagsManager::UpdatePremiumPrice() {
  premiumPrice = GetCashPriceForTime(GetTimeLeft("BagSlot"), false);
  premiumPriceText = "<sprite=1>" + std::to_string(premiumPrice);
}

void BagsManager::PremiumOpen() {
  const int slot = slotSelectedForBagScreen;
  const std::string state = GetBagState(slot);
  if (state != "Pending" && state != "Progress") return;
  CollectionManager* items = CollectionManager::instance;
  // The payment is the last condition, so nothing is charged when an earlier check fails, and a
  // refused payment leaves the bag as it was.
  if (premiumPrice <= 0 || !items || !items->ModifyAmount("SpecialCurrency", -premiumPrice)) return;
  SetBagInfo(slot, "Status", DataValue("Empty"));
  OpenBag(GetBagTier(slot), "BagSlot");
  if (AudioManager* audio = AudioManager::instance)
    audio->PlayRequestedClip(audio->purchaseSound, 0.9f);
}

void BagsManager::UpdateReduceButton() {
  const Bag& bag = BagOf(GetBagTier(slotSelectedForBagScreen));
  currentTimeReduce = bag.reduceTime;
  // A reduction that covers the whole remaining wait is offered as opening: with 1800 seconds
  // left, a reduceTime of 3600 reads "Open now".
  reduceButtonText =
      bag.reduceTime >= GetTimeLeft("BagSlot") ? "Open now" : "Reduce " + bag.reduceTimeSimple;
}

void BagsManager::ReduceTime() {
  if (GetTimeLeft("BagSlot") <= 10 || currentTimeReduce <= 0) return;
  // The store sells the skip; its purchase credits ReduceProgressTime.
  Log::Info("Buying product BagTimerSkip");
  StoreManager* store = StoreManager::instance;
  if (const StoreProduct* skip = store ? store->catalogue.Find("BagTimerSkip") : nullptr)
    store->BuyProduct(*skip);
}

void BagsManager::ReduceProgressTime() {
  const int slot = slotSelectedForBagScreen;
  if (GetBagState(slot) != "Progress") return;
  // Moves the stored goal earlier, widening to 64 bits before the seconds become ticks so the
  // product cannot overflow 32 bits. A goal that lands in the past simply counts as 0 seconds
  // left.
  SetBagInfo(
      slot, "Time",
      DataValue(GetBagTime(slot) - static_cast<int64_t>(currentTimeReduce) * Ticks::kPerSecond));
  // Copies the new goal into the timer arrays. GetTimeLeft reads those, so this has to come before
  // the price and the button are refreshed.
  BagInfoReceived();
  UpdatePremiumPrice();
  UpdateReduceButton();
}
