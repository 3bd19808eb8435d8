/*
 * Sells, credits and displays the store's products. BuyProduct checks a product, takes its payment
 * or starts its rewarded ad, and CreditProduct hands out the items; an ad purchase reaches
 * CreditProduct later, through RewardPlayerForAd. Each credit ends in UpdateStore, which rebuilds
 * the element groups from the catalogue, the timers and the purchase history. The offers screen
 * uses the same element building with its own list of ids. Other managers are reached through
 * their global instances and checked for null, since the store can run without them.
 */
#include "economy/StoreManager.h"

#include <cstdlib>

#include "common/Log.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/NotiBalls.h"
#include "economy/SpinnerScript.h"
#include "game/AudioManager.h"
#include "game/FlowControls.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/World.h"
#include "platform/ports/AdNetwork.h"
#include "platform/ports/Analytics.h"
#include "services/AdsManager.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

StoreManager* StoreManager::instance = nullptr;

namespace {
constexpr std::string_view kHistoryKey = "HistoryPurchases";
constexpr std::string_view kRewardedPlacement = "rewardedVideo";

void Play(std::string_view clip, float volume) {
  if (AudioManager* audio = AudioManager::instance) audio->PlayRequestedClip(clip, volume);
}

std::string Id(std::string_view prefix, int n) {
  return std::string(prefix) + std::to_string(n);
}

// The tier or grip number after a type word's prefix ("Bag3" → 3), -1 when it is not lo to hi.
int NumberAfter(std::string_view type, std::string_view prefix, int lo, int hi) {
  // Exactly one character may follow the prefix, so "Bag12" and "BagTimerSkip" fail on length,
  // while "Bag7" fails on the range 0 to 5.
  if (type.size() != prefix.size() + 1 || type.substr(0, prefix.size()) != prefix) return -1;
  const int n = type.back() - '0';
  return n >= lo && n <= hi ? n : -1;
}
}  // namespace

StoreManager::StoreManager(const ManagerPorts& ports)
    : catalogue(StoreCatalogue::FromAssets()), ports_(ports) {
  instance = this;
}

StoreManager::~StoreManager() {
  // Cleared only if it still points here, so destroying an old manager does not unset a newer one.
  if (instance == this) instance = nullptr;
}

AdNetwork* StoreManager::Ads() {
  // Compares against the network started last, so repeated calls initialize it once, and a network
  // put into the ports later is started on the next call.
  if (ports_.ads && ports_.ads != startedAds_) {
    ports_.ads->Initialize(adNetworkGameId, true);
    startedAds_ = ports_.ads;
  }
  return ports_.ads;
}

void StoreManager::Awake() {
  Ads();
  storeSpinner = world()->CreateBehaviour<SpinnerScript>("StoreSpinner", node());
  storeSpinner->storeSpinner = true;
  storeSpinner->Build();
  screenSpinner = world()->CreateBehaviour<SpinnerScript>("ScreenSpinner", node());
}

void StoreManager::Update() {
  AdNetwork* ads = Ads();
  if (!ads) return;
  ads->Advance(deltaTime());
  AdNetwork::Finished report;
  if (!ads->TakeFinished(report)) return;
  // The report must be for a completed rewarded ad, and the store must be waiting for one. An ad
  // that was broken off gives nothing, but still ends the wait below.
  if (report.completed && report.placementId == kRewardedPlacement &&
      currentlyWatchingAdFor != "None")
    RewardPlayerForAd();
  currentlyWatchingAdFor = "None";
}

void StoreManager::Subscribe(TimersManager& timers) {
  ready_ = timers.timerReady.Connect([this](std::string_view kind) {
    if (kind == "FreeSpinner" || kind == "AdSpinner") UpdateSpinnerScreen();
    UpdateStore();
  });
}

// ---------------------------------------------------------------- products and buying

const StoreProduct* StoreManager::GetProductWithId(std::string_view id) const {
  return catalogue.Find(id);
}

bool StoreManager::TimerAllows(std::string_view timer) const {
  TimersManager* timers = TimersManager::instance;
  // Without a timers manager nothing on a timer is allowed; otherwise at least one use must be
  // left.
  return timers && timers->GetMiscTimerInfo(timer, "Amount") >= 1;
}

bool StoreManager::BuyProduct(const StoreProduct& product) {
  Log::Info("Trying to buy product: " + product.id);
  // The checks run before any payment: already bought, timer empty, then items that cannot be
  // given. The same order holds for free, ad and paid products.
  if (product.oneTimePurchase && HasPurchasedItemBefore(product.id)) return false;
  if (!product.attachedTimerType.empty() && !TimerAllows(product.attachedTimerType)) return false;
  // Nothing is taken for what cannot be given now.
  if (!CanCredit(product)) {
    Log::Warning("Product cannot be credited now: " + product.id);
    return false;
  }
  switch (product.purchaseType) {
    case PurchaseType::FREE:
      CreditProduct(product);
      return true;
    case PurchaseType::Ad:
      // RewardPlayerForAd finds the product by this id once the ad is over, so it has to be stored
      // before the ad is asked for.
      currentlyWatchingAdForProduct = product.id;
      // This call only opens the notice. The result is false because nothing has been credited
      // yet.
      WatchRewardedAd(product.id, true);
      return false;
    case PurchaseType::Currency:
    case PurchaseType::SpecialCurrency: {
      CollectionManager* collection = CollectionManager::instance;
      // The payment is a negative change, so a cost of 500 asks for -500; crediting follows only
      // if the collection accepts it.
      const char* type =
          product.purchaseType == PurchaseType::Currency ? "Currency" : "SpecialCurrency";
      // A refused payment opens the offers screen on its own.
      if (!collection || !collection->ModifyAmount(type, -product.purchaseCost)) return false;
      CreditProduct(product);
      return true;
    }
  }
  // Reached only when the purchase type is none of the four values above, which a number from the
  // catalogue file can cause.
  Log::Error("Unknown purchase type of product: " + product.id);
  return false;
}

void StoreManager::CreditProduct(const StoreProduct& product) {
  // Takes no payment itself; BuyProduct has charged the player before this call. The offers screen
  // closes on any credit, also one bought from the store page.
  offersScreenShown = false;
  if (product.purchaseType == PurchaseType::Currency ||
      product.purchaseType == PurchaseType::SpecialCurrency) {
    if (AudioManager* audio = AudioManager::instance)
      audio->PlayRequestedClip(audio->purchaseSound, 0.6f);
  }
  // The timer use and the one-time record are written before the items are given, and the redraw
  // comes last. UpdateStore therefore already sees the lower timer and leaves out a chat pack that
  // was just bought.
  if (!product.attachedTimerType.empty() && TimersManager::instance)
    TimersManager::instance->ConsumeMiscTimer(product.attachedTimerType);
  if (product.oneTimePurchase) AddPurchaseHistory(product.id);
  for (const ProductItem& item : product.items) CreditItem(item);
  if (product.chatPack && CollectionManager::instance)
    CollectionManager::instance->UpdateChatsList();
  if (ports_.analytics) ports_.analytics->AnalyticsEvent("ProductCredits", product.id, 0);
  UpdateStore();
}

bool StoreManager::CanCredit(const StoreProduct& product) const {
  const BagsManager* bags = BagsManager::instance;
  const CollectionManager* collection = CollectionManager::instance;
  // Every item has to pass, since a product is credited whole or not at all. A product without
  // items passes. The type words and ranges here match those in CreditItem, so a new type has to
  // be added to both.
  for (const ProductItem& item : product.items) {
    const std::string& type = item.itemType;
    if (type == "Currency" || type == "SpecialCurrency") {
      if (!collection || item.itemAmount < 0) return false;
    } else if (type == "FreeSpinner" || type == "AdSpinner") {
      // Spins and bag openings exclude each other: either one in progress blocks both kinds of
      // item.
      if (spinningInProgress || (bags && bags->openingBagInProgress)) return false;
    } else if (NumberAfter(type, "Ball", 1, 5) >= 0) {
      if (!collection || item.itemAmount <= 0) return false;
    } else if (NumberAfter(type, "Bag", 0, 5) >= 0) {
      if (!bags || bags->openingBagInProgress || spinningInProgress) return false;
    } else if (type == "BagTimerSkip") {
      // The skip applies to the bag slot selected on the bag screen, which must be in the
      // "Progress" state.
      if (!bags || bags->GetBagState(bags->slotSelectedForBagScreen) != "Progress") return false;
    } else if (type == "Chat") {
      // For a chat, itemAmount is an index into the chats and not a quantity: with 40 chats, 0 to
      // 39 are valid.
      if (!collection || item.itemAmount < 0 ||
          item.itemAmount >= static_cast<int32_t>(collection->chats.size()))
        return false;
    } else {
      return false;
    }
  }
  return true;
}

void StoreManager::CreditItem(const ProductItem& item) {
  CollectionManager* collection = CollectionManager::instance;
  const std::string& type = item.itemType;
  if (type == "Currency" || type == "SpecialCurrency") {
    if (collection) collection->ModifyAmount(type, item.itemAmount, collection->defaultSource);
  } else if (type == "FreeSpinner" || type == "AdSpinner") {
    // The flag tells a free spin from an ad spin; both start the spin at once.
    SpinSpinner(type == "FreeSpinner");
  } else if (const int grip = NumberAfter(type, "Ball", 1, 5); grip >= 0) {
    // The digit of the type picks the item and itemAmount is the quantity: "Ball3" with an amount
    // of 20 obtains 20 of number 3.
    if (collection) collection->ObtainItem("Ball", grip, item.itemAmount, false);
  } else if (const int tier = NumberAfter(type, "Bag", 0, 5); tier >= 0) {
    if (BagsManager::instance) BagsManager::instance->OpenBag(tier, "Store");
  } else if (type == "BagTimerSkip") {
    if (BagsManager::instance) BagsManager::instance->ReduceProgressTime();
  } else if (type == "Chat") {
    // Here itemAmount is the chat's index, and the quantity is fixed at 1.
    if (collection) collection->ObtainItem("Chat", item.itemAmount, 1, true);
  } else {
    Log::Error("Crediting unexpected product item type: " + type);
  }
}

bool StoreManager::HasPurchasedItemBefore(std::string_view id) const {
  CloudManager* cloud = CloudManager::instance;
  // Without the cloud there is no history, so every product counts as not bought.
  if (!cloud) return false;
  const DataValue history = cloud->Read(kHistoryKey);
  if (const DataList* list = history.AsList()) {
    for (const DataValue& entry : *list)
      if (const std::string* text = entry.AsText(); text && *text == id) return true;
  }
  return false;
}

void StoreManager::AddPurchaseHistory(std::string_view id) {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return;
  DataValue history = cloud->Read(kHistoryKey);
  DataList list;
  // The whole list is read, extended and written back. A stored value that is not a list is
  // replaced by a new list with this one id. Duplicates are not filtered here; BuyProduct turns
  // down repeat purchases beforehand.
  if (const DataList* old = history.AsList()) list = *old;
  list.emplace_back(std::string(id));
  cloud->Write(kHistoryKey, DataValue(std::move(list)));
}

// ---------------------------------------------------------------- rewarded ads

void StoreManager::WatchRewardedAd(std::string_view id, bool infoCheck) {
  // An ad takes two calls: the first keeps the id and shows the notice, and RewardedAdInfoAgree
  // makes the second with infoCheck false, which plays the ad.
  if (infoCheck) {
    rewardedAdInfoId = std::string(id);
    rewardedAdInfoShown = true;
    return;
  }
  currentlyWatchingAdFor = std::string(id);
  Log::Info("Try to load video");
  // The game's ads manager shows the ad on its screen and says whether it was watched to the
  // end; without one the ad network of the ports plays it.
  if (AdsManager* manager = AdsManager::instance) {
    if (manager->showing()) {  // one ad at a time
      currentlyWatchingAdFor = "None";
      return;
    }
    // The callback looks the store up again instead of capturing this, because the manager may be
    // gone by the time the ad ends.
    manager->ShowRewardedAd(id, [](bool rewarded) {
      StoreManager* store = StoreManager::instance;
      if (!store) return;
      if (rewarded) store->RewardPlayerForAd();
      store->currentlyWatchingAdFor = "None";
    });
    return;
  }
  // There is no callback on this path: Update picks up the network's report in a later frame and
  // pays the reward there.
  if (AdNetwork* ads = Ads()) ads->Show(std::string(kRewardedPlacement));
}

void StoreManager::RewardedAdInfoAgree() {
  rewardedAdInfoShown = false;
  WatchRewardedAd(rewardedAdInfoId, false);
}

void StoreManager::RewardedAdInfoDisagree() {
  rewardedAdInfoShown = false;
}

void StoreManager::RewardPlayerForAd() {
  // The event is sent before the lookup, so a watched ad is counted even when its product is not
  // in the catalogue.
  if (ports_.analytics) ports_.analytics->AnalyticsEvent("Ads", currentlyWatchingAdForProduct, 0);
  if (const StoreProduct* product = GetProductWithId(currentlyWatchingAdForProduct))
    CreditProduct(*product);
}

// ---------------------------------------------------------------- store screen

void StoreManager::UpdateBadges() {
  if (NotiBalls* badges = NotiBalls::instance) badges->UpdateNotificationBalls();
}

void StoreManager::UpdateStore() {
  builtStore = true;
  std::vector<std::string> coins;
  // Coins0 to Coins6 are all requested; BuildElements leaves out those whose timer does not allow
  // them.
  for (int i = 0; i <= 6; ++i) coins.push_back(Id("Coins", i));
  BuildElements(coins, "Coins");

  bagsSectionShown = true;
  // The daily club bag first, while its timer allows it.
  std::vector<std::string> bags{"ClubBag", "Bag0", "Bag1"};
  // Tiers 2 to 4 appear only once revealed, while Bag0, Bag1 and Bag5 are always listed. Without a
  // bags manager the list is ClubBag, Bag0, Bag1, Bag5.
  for (int tier = 2; tier <= 4; ++tier)
    if (BagsManager::instance && BagsManager::instance->IsBagTierRevealed(tier))
      bags.push_back(Id("Bag", tier));
  bags.push_back("Bag5");
  BuildElements(bags, "Bags");

  spinnerSectionShown = true;
  UpdateSpinner();
  const StoreProduct* adSpin = GetProductWithId("AdSpinner");
  storeSpinnerPrice.shown = true;
  storeSpinnerUnavailableShown = false;
  // A free spin is offered before an ad spin. With neither left, the price is hidden and the
  // unavailable mark takes its place.
  if (TimerAllows("FreeSpinner")) {
    storeSpinnerPrice.UpdateSlot("Spinner", PurchaseType::FREE, 0);
  } else if (TimerAllows("AdSpinner")) {
    storeSpinnerPrice.UpdateSlot("Spinner", PurchaseType::Ad, adSpin ? adSpin->purchaseCost : 0);
  } else {
    storeSpinnerPrice.shown = false;
    storeSpinnerUnavailableShown = true;
  }

  std::vector<std::string> chats;
  // Packs already bought drop out of the list, and the header below goes away once no pack is
  // shown.
  for (int i = 1; i <= 8; ++i)
    if (!HasPurchasedItemBefore(Id("ChatPack", i))) chats.push_back(Id("ChatPack", i));
  BuildElements(chats, "Chats");
  chatsHeaderShown = !ShownIds("Chats").empty();
  UpdateBadges();
}

void StoreManager::BuildElements(const std::vector<std::string>& ids, std::string_view group) {
  auto found = groups.find(group);
  if (found == groups.end())
    found = groups.emplace(std::string(group), std::vector<StoreElement>{}).first;
  std::vector<StoreElement>& elements = found->second;
  // Elements are reused between redraws: all are hidden first, then filled from the front.
  // Leftover elements stay hidden in the vector when the new list is shorter.
  for (StoreElement& element : elements) element.shown = false;
  UtilitiesManager* utilities = UtilitiesManager::instance;
  CollectionManager* collection = CollectionManager::instance;
  for (const std::string& id : ids) {
    const StoreProduct* product = GetProductWithId(id);
    // Ids missing from the catalogue are skipped without a gap.
    if (!product) continue;
    StoreElement* slot = nullptr;
    for (StoreElement& element : elements)
      if (!element.shown) {
        slot = &element;
        break;
      }
    // Growing the vector can move its elements, so pointers from FindElement should not be kept
    // across a rebuild.
    if (!slot) slot = &elements.emplace_back();
    StoreElement& e = *slot;
    // The reset removes texts, pictures and contents of the product the element showed before.
    e = StoreElement{};
    const std::string& timer = product->attachedTimerType;
    // A product without a timer is always available; one with a timer needs a use left.
    e.available = timer.empty() || TimerAllows(timer);
    if (!timer.empty() && product->showNotiBallAmount && TimersManager::instance)
      e.badgeText = std::to_string(TimersManager::instance->GetMiscTimerInfo(timer, "Amount"));
    e.slotSprite = product->slotSprite.empty() ? "storeSlot" : product->slotSprite;
    if (product->slotColor.a > 0.0f) e.slotColor = product->slotColor;

    if (product->singleItem) {
      e.picture = product->productSprite;
      if (!product->items.empty())
        e.amountText = UtilitiesManager::HandleBigNumbers(product->items[0].itemAmount, false);
      if (product->customAmountColor.a > 0.0f) e.amountColor = product->customAmountColor;
    } else if (product->multipleItems) {
      for (size_t i = 0; i < product->items.size(); ++i) {
        const ProductItem& item = product->items[i];
        // Items take the even positions, leaving the odd ones for separators: items 0, 1 and 2 go
        // to 0, 2 and 4. A fourth item would land on 6, past the five positions, so it is logged
        // and put at 0.
        size_t position = i * 2;
        if (i >= 3) {
          Log::Error("Too many product items");
          position = 0;
        }
        StoreElement::Content& content = e.contents[position];
        content.shown = true;
        content.picture = item.productSprite;
        content.amountText = UtilitiesManager::HandleBigNumbers(item.itemAmount, false);
        if (utilities && (item.itemType == "Currency" || item.itemType == "SpecialCurrency"))
          content.amountColor = utilities->ReturnColorForType(item.itemType);
        // The separator before the item is switched on: item 1 shows position 1 and item 2 shows
        // position 3. A product with one item therefore has none.
        if (i == 1 || i == 2) e.contents[i * 2 - 1].shown = true;
      }
    } else if (product->chatPack) {
      for (const ProductItem& item : product->items) {
        // The amount is again a chat index. An index out of range adds an empty line, so line n
        // still belongs to item n.
        const size_t chat = static_cast<size_t>(item.itemAmount);
        if (collection && item.itemAmount >= 0 && chat < collection->chats.size())
          e.chatLines.push_back(collection->chats[chat].message);
        else
          e.chatLines.emplace_back();
      }
    }

    e.nameShown = product->displayName;
    // The name and the amount share the element: exactly one of them is shown.
    e.amountShown = !product->displayName;
    e.nameText = product->name;
    e.descriptionShown = product->displayDesc;
    if (!product->description.empty()) e.descriptionText = product->description;
    if (product->savingsPercentage != 0)
      e.savingsText = "save " + std::to_string(product->savingsPercentage) + "%";
    if (product->timesValue > 0) e.timesValueText = std::to_string(product->timesValue) + "x value";
    e.product = product;
    e.price.UpdateSlot(product->id, product->purchaseType, product->purchaseCost);
    // An unavailable product stays hidden, so the search above gives its element to the next id.
    // If ClubBag has no use left, Bag0 overwrites it and becomes the first bag, with no gap.
    e.shown = e.available;
  }
}

std::vector<std::string> StoreManager::ShownIds(std::string_view group) const {
  std::vector<std::string> ids;
  auto found = groups.find(group);
  if (found == groups.end()) return ids;
  // Hidden elements can still hold a product from an earlier build, so the shown flag has to be
  // checked as well as the pointer.
  for (const StoreElement& element : found->second)
    if (element.shown && element.product) ids.push_back(element.product->id);
  return ids;
}

StoreElement* StoreManager::FindElement(std::string_view group, std::string_view productId) {
  auto found = groups.find(group);
  if (found == groups.end()) return nullptr;
  // Finds shown elements only; a product whose timer has run out gives nullptr even though it is
  // in the catalogue.
  for (StoreElement& element : found->second)
    if (element.shown && element.product && element.product->id == productId) return &element;
  return nullptr;
}

// ---------------------------------------------------------------- offers

void StoreManager::OpenOffersScreen(std::string_view item, int32_t amount) {
  offersScreenShown = true;
  Play("offer", 0.35f);
  // Callers may pass a negative amount for refused spending. Widening to 64 bits first keeps the
  // absolute value of the lowest 32-bit number from overflowing.
  const int64_t asked = std::llabs(static_cast<int64_t>(amount));
  const int64_t have =
      CollectionManager::instance ? CollectionManager::instance->RequestAmount(item) : 0;
  // A refused change of -500 with 120 in hand gives asked 500 and missing 380, the number the
  // title shows.
  const int64_t missing = asked - have;
  offersTitle.clear();
  std::vector<std::string> ids;
  if (item == "SpecialCurrency") {
    offersTitle = "Cash Offers";
  } else if (item == "Currency") {
    offersTitle = "Coin Offers";
    // The ad offer appears only for requests up to 1000, which includes 0 for browsing, and only
    // with a CoinsAd use left. It takes the place of Coins6, so six ids are listed either way:
    // Coins0 to Coins5, or Coins1 to Coins6.
    const bool adOffer = asked <= 1000 && TimersManager::instance &&
                         TimersManager::instance->GetMiscTimerInfo("CoinsAd", "Amount") > 0;
    if (adOffer) ids.push_back("Coins0");
    for (int i = 1; i <= 5; ++i) ids.push_back(Id("Coins", i));
    if (!adOffer) ids.push_back("Coins6");
  } else if (item == "ChatPack") {
    offersTitle = "Chat Packs";
    for (int i = 1; i <= 6; ++i)
      if (!HasPurchasedItemBefore(Id("ChatPack", i))) ids.push_back(Id("ChatPack", i));
    // Packs 7 and 8 only fill places left by bought packs, up to six in all: with packs 2 and 5
    // bought, the list is 1, 3, 4, 6, 7, 8.
    for (int i = 7; i <= 8; ++i)
      if (!HasPurchasedItemBefore(Id("ChatPack", i)) && ids.size() < 6)
        ids.push_back(Id("ChatPack", i));
  }
  // A real request replaces the general title; browsing with 0 keeps it.
  if (amount != 0)
    offersTitle =
        "You're missing " + std::to_string(missing) + UtilitiesManager::GetSymbolToText(item);
  // An item type not named above leaves the list empty, which hides every offer.
  BuildElements(ids, "Offers");
}

void StoreManager::CloseOfferScreen() {
  offersScreenShown = false;
  if (AudioManager* audio = AudioManager::instance) audio->ClickSound();
}

void StoreManager::HandleCantAfford(int32_t amount, std::string_view type) {
  // The amount arrives negative, so it is negated for the log: -500 is written as 500.
  Log::Info("Store: not enough " + std::string(type) + " for " + std::to_string(-amount));
  OpenOffersScreen(type, amount);
}

void StoreManager::PressGetMoreChats() {
  // The 0 marks browsing, so the title stays "Chat Packs" and no shortfall is shown.
  OpenOffersScreen("ChatPack", 0);
}

void StoreManager::HideShowGetMoreCoinsButtonLobby(bool show) {
  if (!show) {
    getMoreCoinsLobbyShown = false;
    return;
  }
  const int hall = ports_.flow ? ports_.flow->GetCurrentHall() : 0;
  // Without a data manager the fee counts as 0, so any balance of 0 or more leaves the button as
  // it is.
  const int fee = DataManager::instance ? DataManager::instance->GetEntryFee(hall) : 0;
  const int32_t coins =
      CollectionManager::instance ? CollectionManager::instance->RequestAmount("Currency") : 0;
  if (coins >= fee) return;
  getMoreCoinsLobbyShown = true;
  // The label reads "Free" while a CoinsAd use is left, otherwise "Get".
  getMoreCoinsLobbyLabel = TimerAllows("CoinsAd") ? "Free" : "Get";
}

void StoreManager::PressGetMoreCoinsFromLobby() {
  getMoreCoinsLobbyShown = false;
}
