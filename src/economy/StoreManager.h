#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "economy/PriceSlot.h"
#include "economy/StoreCatalogue.h"
#include "economy/StoreElement.h"
#include "game/ManagerPorts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class AdNetwork;
class SpinnerScript;
class TimersManager;

// The store and its offers: the product catalogue, buying with coins or cash, products taken on
// a timer or for a rewarded ad, the offers screen when coins or cash run short, and the daily
// spinner (StoreManagerSpinner.cpp). Loading the player data needs nothing of it. Ads come from
// the ad network of the ports, and what the player buys is reported to their analytics.
class StoreManager : public Behaviour {
 public:
  // The ports must outlive the manager.
  explicit StoreManager(const ManagerPorts& ports);
  ~StoreManager() override;

  // The one store manager of the running game, or nullptr.
  static StoreManager* instance;

  // Starts the ad network and makes the two wheels.
  void Awake() override;
  // Hands a finished ad over to its reward.
  void Update() override;

  // Redraws the store (and the spinner screen for a spin) whenever a timed reward refills.
  void Subscribe(TimersManager& timers);

  // ---- Products and buying ----
  // The first product with that id, or nullptr.
  const StoreProduct* GetProductWithId(std::string_view id) const;
  // Buys a product; true when it was credited now (an ad product is credited after the ad).
  bool BuyProduct(const StoreProduct& product);
  // Gives the player what a product holds.
  void CreditProduct(const StoreProduct& product);
  // Whether every item of a product can be credited now (a known item, a bag slot opening for a
  // time skip, no bag opening or spin already running for a bag or a spin); a product that
  // cannot is neither paid for nor credited.
  bool CanCredit(const StoreProduct& product) const;
  // Whether a one-time product was bought already.
  bool HasPurchasedItemBefore(std::string_view id) const;
  // Records a one-time purchase.
  void AddPurchaseHistory(std::string_view id);

  // ---- Rewarded ads ----
  // infoCheck: shows the notice before the ad; else asks the ad network for the ad.
  void WatchRewardedAd(std::string_view id, bool infoCheck);
  // The player agreed to the notice: the ad plays.
  void RewardedAdInfoAgree();
  // The player declined the notice.
  void RewardedAdInfoDisagree();
  // A rewarded ad was watched to the end: credits the product it was for.
  void RewardPlayerForAd();
  // No interstitial is shown between matches.
  bool ShowMidroll() { return false; }

  // ---- Store screen ----
  // Redraws the store's sections, the spinner's price and the badges.
  void UpdateStore();
  // Fills a group's elements with the products of ids, in order.
  void BuildElements(const std::vector<std::string>& ids, std::string_view group);
  // The shown elements' product ids of a group, in order.
  std::vector<std::string> ShownIds(std::string_view group) const;
  // The element of a group showing a product, or nullptr.
  StoreElement* FindElement(std::string_view group, std::string_view productId);

  // ---- Offers ----
  // Opens the offers for an amount type ("Currency", "SpecialCurrency", "ChatPack"); amount is
  // what was asked for (0: just browsing).
  void OpenOffersScreen(std::string_view item, int32_t amount);
  // Hides the offers screen.
  void CloseOfferScreen();
  // Spending was refused: opens the offers for that type with the (negative) amount asked for.
  void HandleCantAfford(int32_t amount, std::string_view type);
  // Opens the chat pack offers.
  void PressGetMoreChats();
  // The waiting screen's coin button: shown when the coins are below the hall's fee.
  void HideShowGetMoreCoinsButtonLobby(bool show);
  // The waiting screen's coin button was pressed.
  void PressGetMoreCoinsFromLobby();

  // ---- Spinner (StoreManagerSpinner.cpp) ----
  // Rebuilds the ten prizes and shows them on both wheels.
  void UpdateSpinner();
  // Draws the prize and spins the spinner screen's wheel onto it.
  void SpinSpinner(bool free);
  // The spin button: a free spin, else an ad spin, else nothing.
  void PressSpin();
  // Shows the spinner screen and takes a free spin at once when there is one.
  void OpenSpinnerScreen();
  // Hides the spinner screen unless a spin is in progress.
  void CloseSpinnerScreen();
  // Redraws the spinner screen's price and spin button (not while spinning).
  void UpdateSpinnerScreen();
  // The menu's spinner button shows while a free spin waits.
  void UpdateSpinnerSideButton();
  // The wheel landed: starts paying the prize.
  void FinishSpinner();

  // The authored products.
  StoreCatalogue catalogue;
  // The game's id on the ad network.
  std::string adNetworkGameId = "4410973";

  std::string currentlyWatchingAdFor = "None";
  std::string currentlyWatchingAdForProduct;
  std::string rewardedAdInfoId;
  bool rewardedAdInfoShown = false;
  bool builtStore = false;
  bool forceRefreshStore = false;

  // Element groups by name: "Coins", "Bags", "Chats", "Offers".
  std::map<std::string, std::vector<StoreElement>, std::less<>> groups;
  bool bagsSectionShown = false, spinnerSectionShown = false, chatsHeaderShown = false;
  PriceSlot storeSpinnerPrice;
  bool storeSpinnerUnavailableShown = false;

  bool offersScreenShown = false;
  std::string offersTitle;

  bool getMoreCoinsLobbyShown = false;
  std::string getMoreCoinsLobbyLabel;

  // Spinner state.
  std::vector<std::string> spinnerRewards;
  bool spinningInProgress = false;
  std::string winningRewardType;
  int32_t winningRewardInt = 0;
  SpinnerScript* storeSpinner = nullptr;   // the store page's decorative wheel
  SpinnerScript* screenSpinner = nullptr;  // the spinner screen's wheel
  bool spinnerScreenShown = false;
  bool spinnerExitShown = true, spinButtonShown = true;
  PriceSlot spinnerScreenPrice;
  bool spinnerScreenUnavailableShown = false;
  bool spinnerSideButtonShown = false;

 private:
  Sequence SpinnerReward();
  void CreditItem(const ProductItem& item);
  bool TimerAllows(std::string_view timer) const;
  void UpdateBadges();
  // The ad network, started once with the game's id; null while none is running.
  AdNetwork* Ads();

  const ManagerPorts& ports_;
  AdNetwork* startedAds_ = nullptr;
  Connection ready_;
};
