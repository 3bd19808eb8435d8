/*
 * Builds a shop for the store tests by replacing the store's catalogue with fixed products and
 * starting the player with 1000 coins and 10 cash. Balances are written to the cloud data and then
 * reloaded into the collection manager, while timer amounts go through the timers manager, and the
 * getters ask those same managers. Purchases run through the store by product id; ads and spins
 * move on as a test runs time on the headless backend. The reference members point into w, so w
 * has to stay declared before them.
 */
#pragma once

#include <string>
#include <vector>

#include "ItemsWorld.h"
#include "economy/StoreManager.h"
#include "platform/phone/StandInAdNetwork.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

// The signed-in items world with a small known product list.
struct ShopWorld {
  StandInAdNetwork ads;  // outlives the store, which shows its ads
  ItemsWorld w;
  StoreManager& store = *w.game.store;
  CollectionManager& items = w.items;
  TimersManager& timers = *w.game.timers;

  ShopWorld() {
    // StoreWorld's constructor leaves this port alone, so it is filled in here, before a test can
    // start an ad.
    w.game.ports.ads = &ads;
    store.catalogue.products = Products();
    SetCoins(1000);
    SetCash(10);
  }

  static StoreProduct Product(std::string id, PurchaseType type, int32_t cost,
                              std::vector<ProductItem> items) {
    StoreProduct p;
    p.id = std::move(id);
    p.name = p.id;
    p.purchaseType = type;
    p.purchaseCost = cost;
    p.items = std::move(items);
    return p;
  }
  static std::vector<StoreProduct> Products() {
    std::vector<StoreProduct> list;
    StoreProduct ad = Product("Coins0", PurchaseType::Ad, 0, {{"Currency", 100, "c"}});
    ad.attachedTimerType = "CoinsAd";
    ad.showNotiBallAmount = true;
    ad.singleItem = true;
    list.push_back(ad);
    // Cost and content grow together: Coins1 gives 1000 coins for 5 cash and Coins6 gives 6000 for
    // 30.
    for (int i = 1; i <= 6; ++i)
      list.push_back(Product("Coins" + std::to_string(i), PurchaseType::SpecialCurrency, 5 * i,
                             {{"Currency", 1000 * i, "c"}}));
    // Chat ids start at 5, so ChatPack1 holds chat 5 and ChatPack8 holds chat 12.
    for (int i = 1; i <= 8; ++i) {
      StoreProduct pack = Product("ChatPack" + std::to_string(i), PurchaseType::Currency, 200,
                                  {{"Chat", 4 + i, ""}});
      pack.chatPack = true;
      pack.oneTimePurchase = true;
      list.push_back(pack);
    }
    StoreProduct freeBag = Product("Bag0", PurchaseType::FREE, 0, {{"Bag0", 1, "bag0"}});
    freeBag.attachedTimerType = "FreeBag";
    list.push_back(freeBag);
    list.push_back(Product("Bag5", PurchaseType::SpecialCurrency, 80, {{"Bag5", 1, "bag5"}}));
    StoreProduct mixed = Product("Mixed", PurchaseType::Currency, 50,
                                 {{"SpecialCurrency", 5, "cash"}, {"Ball2", 10, "grip"}});
    mixed.multipleItems = true;
    list.push_back(mixed);
    StoreProduct freeSpin = Product("FreeSpinner", PurchaseType::FREE, 0, {{"FreeSpinner", 1, ""}});
    freeSpin.attachedTimerType = "FreeSpinner";
    list.push_back(freeSpin);
    StoreProduct adSpin = Product("AdSpinner", PurchaseType::Ad, 0, {{"AdSpinner", 1, ""}});
    adSpin.attachedTimerType = "AdSpinner";
    list.push_back(adSpin);
    return list;
  }

  void SetCoins(int32_t coins) {
    // The reload has to follow the write, so that the collection manager takes up the balance that
    // Coins() then asks it for.
    w.cloud.Write(DataManager::coinsKey, coins);
    items.LoadAmounts();
  }
  void SetCash(int32_t cash) {
    w.cloud.Write(DataManager::cashKey, cash);
    items.LoadAmounts();
  }
  int32_t Coins() const { return items.RequestAmount("Currency"); }
  int32_t Cash() const { return items.RequestAmount("SpecialCurrency"); }
  void SetTimer(const char* kind, int64_t amount) {
    timers.SetMiscTimerInfo(kind, "Amount", amount);
  }
  int64_t Timer(const char* kind) const { return timers.GetMiscTimerInfo(kind, "Amount"); }
  // The lookup's result is dereferenced directly, so id must name a product in the catalogue.
  bool Buy(const char* id) { return store.BuyProduct(*store.GetProductWithId(id)); }
  int64_t BagsOpened() const { return w.game.data->GetStat(nullptr, DataManager::statsBagsOpened); }
  // Lets the stand-in ad play to its end.
  void WatchAd() { w.game.backend->RunFor(2.0f); }
  void RunFor(float seconds) { w.game.backend->RunFor(seconds); }
};
