// The daily spinner: its ten prizes, the draw, the spin and the prize, and its screen.
#include <algorithm>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Rarity.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/SpinnerScript.h"
#include "economy/StoreManager.h"
#include "game/UtilitiesManager.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

namespace {
// With no timers manager this is false for both spin timers, so the screen shows no spin and a
// press buys nothing.
bool TimerHas(std::string_view timer) {
  TimersManager* timers = TimersManager::instance;
  return timers && timers->GetMiscTimerInfo(timer, "Amount") >= 1;
}
}  // namespace

// Rebuilds the ten prize texts from the player's progress and hands them to both wheels, the
// store's and the screen's.
void StoreManager::UpdateSpinner() {
  const int64_t won =
      DataManager::instance ? DataManager::instance->GetStat(nullptr, "GamesWon") : 0;
  // The coin prize grows with games won up to a ceiling: no wins give 50, 3 wins give 125, and
  // from 6 wins on it stays at 200.
  const int64_t c = std::min<int64_t>(25 * won + 50, 200);
  int b = 2;
  // The bag prize follows the best rarity owned, so Legendary is asked first: with it the last
  // section reads "Bag_4_5", with Epic "Bag_3_4", otherwise "Bag_2_3".
  if (CollectionManager* collection = CollectionManager::instance) {
    if (collection->OwnsAnyFromRarity(static_cast<int>(Rarity::Legendary)))
      b = 4;
    else if (collection->OwnsAnyFromRarity(static_cast<int>(Rarity::Epic)))
      b = 3;
  }
  const std::string coins = "Currency_" + std::to_string(c) + " _1";
  // SpinSpinner draws a position in this list, so the order and the count of ten belong to its
  // odds; moving an entry changes how often it is won.
  spinnerRewards = {"Currency_50_0",
                    "Bag_1_2",
                    coins,
                    "SpecialCurrency_25_3",
                    "Currency_50000_5",
                    "Currency_50_0",
                    "Bag_1_2",
                    coins,
                    "Currency_" + std::to_string(2 * c) + " _2",
                    "Bag_" + std::to_string(b) + "_" + std::to_string(b + 1)};
  if (storeSpinner) storeSpinner->UpdateSpinnerVisuals(spinnerRewards);
  if (screenSpinner) screenSpinner->UpdateSpinnerVisuals(spinnerRewards);
}

void StoreManager::SpinSpinner(bool /*free*/) {
  // While this is set, UpdateSpinnerScreen and CloseSpinnerScreen do nothing, so the screen stays
  // open and unchanged until SpinnerReward clears it.
  spinningInProgress = true;
  UpdateBadges();
  UpdateStore();
  spinnerExitShown = false;
  spinButtonShown = false;
  Random& rng = random();
  // Out of 1000, the first 100 go to the coin prize (2 or 7), the next 350 to "Bag_1_2" (1 or 6),
  // 535 to the doubled coins (8), 14.5 to the better bag (9), and the last 0.5 leaves section at
  // 4, the 50000 prize.
  const float r = rng.Range(0.0f, 1000.0f);
  int section = 4;
  if (r < 100.0f)
    section = rng.Chance(0.5f) ? 2 : 7;
  else if (r < 450.0f)
    section = rng.Chance(0.5f) ? 1 : 6;
  else if (r < 985.0f)
    section = 8;
  else if (r < 999.5f)
    section = 9;
  // The drawn section can be as high as 9, so the list must hold its ten entries before it is
  // indexed.
  if (spinnerRewards.size() != 10) UpdateSpinner();
  const std::vector<std::string> parts =
      UtilitiesManager::GetInfoFromString(spinnerRewards[static_cast<size_t>(section)]);
  winningRewardType = parts.empty() ? "" : parts[0];
  // The coin texts carry a space before their second underscore, so an amount can arrive as "125 "
  // and is trimmed before it is parsed.
  std::string_view amount = parts.size() > 1 ? std::string_view(parts[1]) : std::string_view();
  while (!amount.empty() && amount.back() == ' ') amount.remove_suffix(1);
  winningRewardInt = UtilitiesManager::GetIntFromString(amount);
  if (screenSpinner) screenSpinner->Spin(section);
}

void StoreManager::FinishSpinner() {
  StartSequence("SpinnerReward", SpinnerReward());
}

// Pays the prize SpinSpinner stored, a second after the wheel finishes, and a second later frees
// the screen again.
Sequence StoreManager::SpinnerReward() {
  co_await Wait(1.0f);
  if (winningRewardType == "Currency" || winningRewardType == "SpecialCurrency") {
    if (CollectionManager* collection = CollectionManager::instance)
      collection->ModifyAmount(winningRewardType, winningRewardInt, collection->defaultSource);
  } else if (winningRewardType == "Bag") {
    if (BagsManager::instance) BagsManager::instance->OpenBag(winningRewardInt, "SpinnerReward");
  }
  co_await Wait(1.0f);
  if (screenSpinner) screenSpinner->BackToIdle();
  spinnerExitShown = true;
  spinButtonShown = true;
  // Must be cleared before the refresh below, which returns at once during a spin; that refresh
  // hides the spin button again when no spin is left.
  spinningInProgress = false;
  UpdateSpinnerScreen();
}

void StoreManager::OpenSpinnerScreen() {
  spinnerScreenShown = true;
  UpdateSpinnerScreen();
  // An available free spin is bought on opening, without waiting for a press.
  if (TimerHas("FreeSpinner"))
    if (const StoreProduct* product = GetProductWithId("FreeSpinner")) BuyProduct(*product);
}

void StoreManager::UpdateSpinnerScreen() {
  if (spinningInProgress) return;
  spinnerScreenPrice.shown = true;
  spinnerScreenUnavailableShown = false;
  spinButtonShown = true;
  if (TimerHas("FreeSpinner")) {
    spinnerScreenPrice.UpdateSlot("Spinner", PurchaseType::FREE, 0);
  } else if (TimerHas("AdSpinner")) {
    spinnerScreenPrice.UpdateSlot("Spinner", PurchaseType::Ad, 0);
  } else {
    spinnerScreenPrice.shown = false;
    spinnerScreenUnavailableShown = true;
    spinButtonShown = false;
  }
}

// Checks free before ad, the same order as UpdateSpinnerScreen, so the press buys the spin whose
// price is shown.
void StoreManager::PressSpin() {
  const char* id = TimerHas("FreeSpinner") ? "FreeSpinner"
                   : TimerHas("AdSpinner") ? "AdSpinner"
                                           : nullptr;
  if (!id) return;
  if (const StoreProduct* product = GetProductWithId(id)) BuyProduct(*product);
}

void StoreManager::CloseSpinnerScreen() {
  if (!spinningInProgress) spinnerScreenShown = false;
}

void StoreManager::UpdateSpinnerSideButton() {
  spinnerSideButtonShown = TimerHas("FreeSpinner");
}
