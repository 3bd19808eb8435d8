// The bag, store and spinner screens on the headless backend, pressed with a finger on the
// canvas: what each draws from the managers and what a press does to the player's data.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "economy/BagRewardCard.h"
#include "economy/SpinnerScript.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/BagSlotRow.h"
#include "screens/MainMenu.h"
#include "screens/OfferPopup.h"
#include "screens/PlaySection.h"
#include "screens/ScreenLook.h"
#include "screens/Toast.h"
#include "screens/bags/BagInfoPopup.h"
#include "screens/bags/BagOpeningScreen.h"
#include "screens/store/RewardedAdPopup.h"
#include "screens/store/SpinnerScreen.h"
#include "screens/store/SpinnerWheel.h"
#include "screens/store/StoreSection.h"

namespace {
struct EconomyWorld : MenuWorld {
  EconomyWorld() {
    SignIn();
    Seconds(1.5f);  // the timers fill the daily bags and spins
  }
  const EconomyScreens::Parts& e() const { return menu.economy; }
  BagsManager& bags() const { return *BagsManager::instance; }
  int32_t Amount(const char* type) const { return collection->RequestAmount(type); }
  // Turns every card of a bag opening over and closes it.
  void OpenTheCards() {
    BagOpeningScreen& opening = *e().bagOpening;
    Seconds(1.5f);
    for (int k = 0; k < bags().rewardsGlobalAmount; ++k)
      Tap(opening.CardNode(static_cast<size_t>(k)));
    Seconds(4.0f);
    Tap({0, -600});
    Seconds(0.3f);
  }
  // Scrolls the store so a product's row is at the top of its window.
  void ScrollTo(const char* id) {
    StoreSection& store = *e().store;
    const Node* row = store.CardOf(id)->node->parent();
    store.list->ScrollTo(-RectOf(row)->position.y - 40);
    Frames(2);
  }
  void GoTo(int section) {
    Tap(menu.menu->pager->grouppi->children()[static_cast<size_t>(section)].get());
    Seconds(0.8f);
  }
};
}  // namespace

TEST(EconomyScreens, ABagInItsSlotIsStartedCountsDownAndOpensForCashWithItsCardsTurned) {
  EconomyWorld w;
  PlaySection& play = *w.menu.play;
  ASSERT_TRUE(w.bags().ObtainBag(1));
  w.Frames(2);
  EXPECT_EQ(play.bags->slots[0].state->text(), "Tap to start");
  EXPECT_EQ(play.bags->slots[1].state->text(), "Empty");

  w.Tap(play.bags->slots[0].button->node());
  w.Seconds(0.3f);
  BagInfoPopup& info = *w.e().bagInfo;
  ASSERT_TRUE(info.isOpen());
  EXPECT_TRUE(info.start->node()->activeSelf());
  EXPECT_EQ(info.time->text(), "Opening time: 1h");
  w.Tap(info.start->node());
  w.Seconds(0.3f);
  EXPECT_FALSE(info.isOpen());
  EXPECT_EQ(w.bags().GetBagState(0), "Progress");
  EXPECT_EQ(play.bags->slots[0].state->text(), "59m 59s");

  // A time skip for a rewarded ad: a quarter of an hour less to wait.
  w.Tap(play.bags->slots[0].button->node());
  w.Seconds(0.3f);
  ASSERT_TRUE(info.reduce->node()->activeSelf());
  EXPECT_EQ(ScreenLook::LabelOf(info.reduce)->text(), "Reduce 15m  (ad)");
  const int32_t before = w.bags().GetTimeLeft("BagSlot_0");
  w.Tap(info.reduce->node());
  w.Seconds(0.3f);
  ASSERT_TRUE(w.e().rewardedAd->isOpen());
  w.Tap(w.e().rewardedAd->watch->node());
  w.Seconds(1.3f);
  EXPECT_NEAR(w.bags().GetTimeLeft("BagSlot_0"), before - 900, 3);
  EXPECT_TRUE(info.isOpen());

  // Opened now for cash: the slot empties, the cards fly in and turn over when tapped.
  const int32_t cash = w.Amount("SpecialCurrency");
  const int32_t coins = w.Amount("Currency");
  const int32_t price = w.bags().premiumPrice;
  w.Tap(info.openNow->node());
  w.Seconds(1.5f);
  BagOpeningScreen& opening = *w.e().bagOpening;
  ASSERT_TRUE(opening.isOpen());
  EXPECT_EQ(w.bags().GetBagState(0), "Empty");
  const int cards = w.bags().rewardsGlobalAmount;
  ASSERT_GE(cards, 2);
  int32_t coinsGiven = 0, cashGiven = 0;
  for (int k = 0; k < cards; ++k) {
    EXPECT_TRUE(opening.CardNode(static_cast<size_t>(k))->activeSelf());
    w.Tap(opening.CardNode(static_cast<size_t>(k)));
    const std::string& reward = w.bags().rewardCards[static_cast<size_t>(k)]->rewardi;
    if (reward.rfind("Currency_", 0) == 0) coinsGiven += std::stoi(reward.substr(9));
    if (reward.rfind("SpecialCurrency_", 0) == 0) cashGiven += std::stoi(reward.substr(16));
  }
  EXPECT_FALSE(opening.tapToContinue->node()->activeSelf());
  w.Seconds(4.0f);
  EXPECT_TRUE(opening.tapToContinue->node()->activeSelf());
  for (int k = 0; k < cards; ++k)
    EXPECT_TRUE(opening.cards[static_cast<size_t>(k)].face->activeSelf());
  w.Tap({0, -600});
  w.Seconds(0.3f);
  EXPECT_FALSE(opening.isOpen());
  EXPECT_EQ(w.Amount("SpecialCurrency"), cash - price + cashGiven);
  EXPECT_EQ(w.Amount("Currency"), coins + coinsGiven);
}

TEST(EconomyScreens, TheStoreShowsItsProductsBuysThemAndOffersWhatIsMissing) {
  EconomyWorld w;
  w.GoTo(MainMenu::kStore);
  StoreSection& store = *w.e().store;
  for (const char* id :
       {"ClubBag", "Bag0", "Bag1", "Bag5", "Coins0", "Coins6", "ChatPack1", "ChatPack8"})
    EXPECT_NE(store.CardOf(id), nullptr) << id;
  // Bags of tiers no hall of the player's has given are not on sale yet.
  EXPECT_EQ(store.CardOf("Bag2"), nullptr);
  EXPECT_EQ(store.CardOf("Coins1")->priceText->text(), "5 <sprite=1>");

  // Too few coins for a chat pack: the offers list the coin packs and say what is missing.
  w.ScrollTo("ChatPack1");
  w.Tap(store.CardOf("ChatPack1")->price->node());
  w.Seconds(0.3f);
  OfferPopup& offers = *w.menu.offers;
  ASSERT_TRUE(offers.isOpen());
  EXPECT_EQ(offers.missing->text(), "You're missing 1700<sprite=0>");
  // More than 1000 coins short: the packs bought with cash, the biggest too.
  EXPECT_EQ(offers.cards[0].productId(), "Coins1");
  EXPECT_EQ(offers.cards[5].productId(), "Coins6");
  w.Tap(offers.close->node());
  w.Seconds(0.3f);
  EXPECT_FALSE(w.store->offersScreenShown);
  EXPECT_FALSE(w.collection->IsItemOwned("Chat", 5));

  // With the coins it is bought once and leaves the store.
  w.SetCoins(2500);
  w.Tap(store.CardOf("ChatPack1")->price->node());
  w.Seconds(0.3f);
  EXPECT_EQ(w.Amount("Currency"), 500);
  EXPECT_TRUE(w.collection->IsItemOwned("Chat", 5));
  EXPECT_EQ(store.CardOf("ChatPack1"), nullptr);
}

TEST(EconomyScreens, TheSpinnerSpinsFreeThenForAnAdAndPaysItsPrize) {
  EconomyWorld w;
  PlaySection& play = *w.menu.play;
  SpinnerScreen& spinner = *w.e().spinner;
  w.Tap(play.spinner->node());
  w.Seconds(0.3f);
  ASSERT_TRUE(spinner.isOpen());
  EXPECT_TRUE(w.store->spinningInProgress);  // a free spin is taken at once
  EXPECT_FALSE(spinner.close->node()->activeSelf());
  w.world->input().PushKey(Key::Back);
  w.Frames(2);
  EXPECT_TRUE(spinner.isOpen());  // not while the wheel turns
  for (int i = 0; i < 60 * 30 && !spinner.prizeShown(); ++i) w.Frames(1);
  ASSERT_TRUE(spinner.prizeShown());
  EXPECT_EQ(spinner.wheel->PointedSection(), w.store->screenSpinner->winningSection);
  w.Seconds(2.5f);
  if (w.bags().openingBagInProgress) w.OpenTheCards();  // a bag prize opens at once
  EXPECT_FALSE(w.store->spinningInProgress);
  EXPECT_EQ(TimersManager::instance->GetMiscTimerInfo("FreeSpinner", "Amount"), 4);

  // With no free spin left the button asks for an ad; the spin follows the ad.
  TimersManager::instance->SetMiscTimerInfo("FreeSpinner", "Amount", 0);
  w.store->UpdateSpinnerScreen();
  w.Frames(2);
  EXPECT_EQ(spinner.spinLabel->text(), "Watch ad to spin");
  w.Tap(spinner.spin->node());
  w.Seconds(0.3f);
  RewardedAdPopup& ad = *w.e().rewardedAd;
  ASSERT_TRUE(ad.isOpen());
  w.Tap(ad.watch->node());
  w.Seconds(0.3f);
  EXPECT_TRUE(ad.playing());
  EXPECT_FALSE(w.store->spinningInProgress);
  w.Seconds(1.2f);
  EXPECT_TRUE(w.store->spinningInProgress);
  EXPECT_EQ(TimersManager::instance->GetMiscTimerInfo("AdSpinner", "Amount"), 2);
}

TEST(EconomyScreens, OfflineTheStoreAsksToSignInAndTheBagSlotsSayHowBagsCome) {
  MenuWorld::Options options;
  options.managers = false;
  MenuWorld w(options);
  w.Tap(w.menu.menu->pager->grouppi->children()[MainMenu::kStore].get());
  w.Seconds(0.8f);
  EXPECT_TRUE(w.menu.economy.store->offline->ActiveInHierarchy());
  EXPECT_FALSE(w.menu.economy.store->list->node()->activeSelf());
  w.Tap(w.menu.menu->pager->grouppi->children()[MainMenu::kPlay].get());
  w.Seconds(0.8f);
  w.Tap(w.menu.play->bags->slots[0].button->node());
  EXPECT_FALSE(w.menu.economy.bagInfo->isOpen());
  w.Frames(2);
  EXPECT_EQ(w.menu.toast->shownText(), "Win games to get more bags!");
}
