// Buying products: payment in coins and cash, timed and ad products, chat packs and credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "EmitCounter.h"
#include "ShopWorld.h"
#include "common/Ticks.h"

namespace {
class StoreBuyingTest : public ::testing::Test {
 protected:
  ShopWorld s;
  StoreManager& store = s.store;
};
}  // namespace

TEST_F(StoreBuyingTest, PaysWithEnoughAndRefusesWithTooLittle) {
  struct Case {
    const char* id;
    int32_t coins, cash;
    bool bought;
    int32_t coinsAfter, cashAfter;
    const char* offersTitle;  // the offers for what is missing, or "" when nothing was refused
  };
  // Coins2 costs 10 cash and credits 2000 coins. Mixed costs 50 coins, so 60 become 10, and its 5
  // cash raise 1 to 6. A refusal leaves both balances as they were and names the shortfall, such
  // as 200 - 199 = 1 coin; sprite 0 marks coins and sprite 1 cash.
  const Case cases[] = {
      {"Coins2", 0, 10, true, 2000, 0, ""},                         // cash for coins, exactly
      {"Coins2", 0, 9, false, 0, 9, "You're missing 1<sprite=1>"},  // one cash short
      {"ChatPack1", 200, 0, true, 0, 0, ""},                        // coins, exactly enough
      {"ChatPack2", 199, 3, false, 199, 3, "You're missing 1<sprite=0>"},  // one coin short
      {"Mixed", 60, 1, true, 10, 6, ""},  // several items credited in order
  };
  for (const Case& c : cases) {
    // A new world for each row, because a bought chat pack cannot be bought again and a shown
    // offers screen would carry over.
    ShopWorld w;
    w.SetCoins(c.coins);
    w.SetCash(c.cash);
    EXPECT_EQ(w.Buy(c.id), c.bought) << c.id;
    EXPECT_EQ(w.Coins(), c.coinsAfter) << c.id;
    EXPECT_EQ(w.Cash(), c.cashAfter) << c.id;
    EXPECT_EQ(w.store.offersScreenShown, !c.bought) << c.id;
    EXPECT_EQ(w.store.offersTitle, c.offersTitle) << c.id;
  }
}

TEST_F(StoreBuyingTest, RefusedPaymentShowsWhatIsMissing) {
  s.SetCoins(150);
  EXPECT_FALSE(s.Buy("ChatPack1"));
  // The pack costs 200 coins and the player has 150, so 50 are missing.
  EXPECT_EQ(store.offersTitle, "You're missing 50<sprite=0>");
  EXPECT_FALSE(s.items.IsItemOwned("Chat", 5));
}

TEST_F(StoreBuyingTest, ChatPackIsBoughtOnceAndLeavesTheStore) {
  store.UpdateStore();
  EXPECT_EQ(store.ShownIds("Chats").size(), 8u);
  // Attached after the first UpdateStore, so only redraws caused by the purchase are counted.
  EmitCounter chatListRedraws(s.items.chatsChanged);
  ASSERT_TRUE(s.Buy("ChatPack1"));
  EXPECT_TRUE(s.items.IsItemOwned("Chat", 5));
  EXPECT_TRUE(store.HasPurchasedItemBefore("ChatPack1"));
  const auto chats = store.ShownIds("Chats");
  EXPECT_EQ(std::count(chats.begin(), chats.end(), "ChatPack1"), 0);
  EXPECT_GT(chatListRedraws.count, 0);
  EXPECT_EQ(s.w.game.analytics.events, (std::vector<std::string>{"ProductCredits|ChatPack1|0"}));
  // A second try is refused silently and costs nothing.
  const int32_t coins = s.Coins();
  // The 800 coins left would cover the price of 200, so it is the one-time rule that refuses, and
  // that refusal brings up no offers.
  EXPECT_FALSE(s.Buy("ChatPack1"));
  EXPECT_EQ(s.Coins(), coins);
  EXPECT_FALSE(store.offersScreenShown);
}

TEST_F(StoreBuyingTest, TimedProductIsTakenWhileItsTimerHasSome) {
  s.SetTimer("FreeBag", 1);
  EXPECT_TRUE(s.Buy("Bag0"));
  // The FREE product is paid for with one unit of its timer instead of coins or cash.
  EXPECT_EQ(s.Timer("FreeBag"), 0);
  EXPECT_TRUE(s.w.game.bags->bagOpeningScreenShown);
  EXPECT_EQ(s.w.game.bags->openingTier, 0);
  EXPECT_EQ(s.BagsOpened(), 1);
  EXPECT_FALSE(s.Buy("Bag0"));
  EXPECT_EQ(s.BagsOpened(), 1);
  // Sold out, the free bag is hidden from its section.
  store.UpdateStore();
  EXPECT_EQ(store.FindElement("Bags", "Bag0"), nullptr);
  // Bag5 has no timer attached and stays listed, which shows that the section itself was still
  // built.
  EXPECT_NE(store.FindElement("Bags", "Bag5"), nullptr);
}

TEST_F(StoreBuyingTest, AdProductIsCreditedOnlyAfterTheAdWasWatched) {
  s.SetTimer("CoinsAd", 2);
  s.SetCoins(0);
  // For an ad product false means that nothing has been credited yet, not that the purchase was
  // refused: the notice is up and waits for an answer.
  EXPECT_FALSE(s.Buy("Coins0"));
  EXPECT_TRUE(store.rewardedAdInfoShown);
  // Declining the notice plays nothing.
  store.RewardedAdInfoDisagree();
  s.WatchAd();
  EXPECT_EQ(s.Coins(), 0);

  // Declining ended the first attempt, so the purchase has to be started again before agreeing.
  EXPECT_FALSE(s.Buy("Coins0"));
  store.RewardedAdInfoAgree();
  EXPECT_EQ(store.currentlyWatchingAdFor, "Coins0");
  EXPECT_EQ(s.Coins(), 0) << "not before the ad ends";
  s.WatchAd();
  EXPECT_EQ(s.Coins(), 100);
  // The timer goes from 2 to 1: the declined attempt used up nothing, and the watched ad used one.
  EXPECT_EQ(s.Timer("CoinsAd"), 1);
  EXPECT_EQ(store.currentlyWatchingAdFor, "None");
  EXPECT_EQ(s.ads.adsShown, 1);
  EXPECT_EQ(s.ads.initializedGameId, store.adNetworkGameId);
  EXPECT_EQ(s.w.game.analytics.events,
            (std::vector<std::string>{"Ads|Coins0|0", "ProductCredits|Coins0|0"}));
  // One ad pays once.
  s.WatchAd();
  EXPECT_EQ(s.Coins(), 100);
}

TEST_F(StoreBuyingTest, ElementShowsItsContentAndBadges) {
  s.SetTimer("CoinsAd", 2);
  // The unknown id is skipped without leaving a gap, and the known ones keep the order of the
  // list.
  store.BuildElements({"Mixed", "Nothing", "Coins0"}, "Test");
  EXPECT_EQ(store.ShownIds("Test"), (std::vector<std::string>{"Mixed", "Coins0"}));
  StoreElement* mixed = store.FindElement("Test", "Mixed");
  ASSERT_NE(mixed, nullptr);
  // Mixed holds two items but shows contents 0 to 2, and the amount of its second item, 10, stands
  // in content 2.
  EXPECT_TRUE(mixed->contents[0].shown);
  EXPECT_TRUE(mixed->contents[1].shown);
  EXPECT_TRUE(mixed->contents[2].shown);
  EXPECT_FALSE(mixed->contents[3].shown);
  EXPECT_FALSE(mixed->contents[4].shown);
  EXPECT_EQ(mixed->contents[2].amountText, "10");
  StoreElement* ad = store.FindElement("Test", "Coins0");
  ASSERT_NE(ad, nullptr);
  // The badge is the amount left on the CoinsAd timer, shown because the product sets
  // showNotiBallAmount.
  EXPECT_EQ(ad->badgeText, "2");
  EXPECT_TRUE(ad->price.adShown);
  // Pressing the element buys it.
  ad->BuyThisElement();
  EXPECT_TRUE(store.rewardedAdInfoShown);
}

TEST_F(StoreBuyingTest, GripsAndUnknownItems) {
  StoreProduct p = ShopWorld::Product("Odd", PurchaseType::FREE, 0,
                                      {{"Ball3", 4, ""}, {"Sticker", 1, ""}, {"Ball7", 1, ""}});
  // Credits directly, without the purchase checks: Ball3 adds 4 to ball 3, while Sticker and Ball7
  // do not keep it from being credited. Through BuyProduct, a product holding a Sticker is refused
  // as a whole, as the last test shows.
  store.CreditProduct(p);
  EXPECT_EQ(s.items.ReadItemSave("Ball", "Ownage", 3), 4);
  EXPECT_FALSE(s.items.IsItemOwned("Ball", 7));
}

TEST_F(StoreBuyingTest, TimeSkipShortensTheSelectedSlotsOpening) {
  BagsManager& bags = *s.w.game.bags;
  const int64_t goal = 1'000'000'000'000;
  bags.SetBagInfo(1, "Status", DataValue("Progress"));
  bags.SetBagInfo(1, "Time", DataValue(goal));
  // The skip carries no slot or length of its own. It takes the slot from slotSelectedForBagScreen
  // and the seconds from currentTimeReduce, so both must be set before the credit.
  bags.slotSelectedForBagScreen = 1;
  bags.currentTimeReduce = 600;
  store.CreditProduct(
      ShopWorld::Product("BagTimerSkip", PurchaseType::FREE, 0, {{"BagTimerSkip", 1, ""}}));
  EXPECT_EQ(bags.GetBagTime(1), goal - 600 * Ticks::kPerSecond);
  EXPECT_EQ(bags.GetBagTime(0), 0) << "other slots keep their time";
}

TEST_F(StoreBuyingTest, APurchaseThatCannotBeCompletedTakesNothingAndGivesNothing) {
  // Each product would be paid for and then fail to credit part of what it holds.
  struct Case {
    const char* what;
    StoreProduct product;
    std::function<void(ShopWorld&)> before;
  };
  // The price of 100 is within the starting 1000 coins, so lack of money cannot be the cause of a
  // refusal. Being a one-time product lets the test see whether a purchase was recorded.
  auto priced = [](const char* id, std::vector<ProductItem> items) {
    StoreProduct p = ShopWorld::Product(id, PurchaseType::Currency, 100, std::move(items));
    p.oneTimePurchase = true;
    return p;
  };
  // Odd and Spin begin with coins that could be credited on their own. An unchanged balance
  // therefore shows that the whole product is checked before the first item is given.
  const Case cases[] = {
      {"an item the store cannot credit", priced("Odd", {{"Currency", 50, ""}, {"Sticker", 1, ""}}),
       [](ShopWorld&) {}},
      {"a chat the catalogue does not have", priced("BadChat", {{"Chat", 9999, ""}}),
       [](ShopWorld&) {}},
      {"a time skip with no bag opening", priced("Skip", {{"BagTimerSkip", 1, ""}}),
       [](ShopWorld&) {}},
      {"a bag while another is being opened", priced("Bag", {{"Bag2", 1, ""}}),
       [](ShopWorld& w) { w.w.game.bags->OpenBag(0, "Store"); }},
      {"a spin while the wheel turns", priced("Spin", {{"Currency", 10, ""}, {"AdSpinner", 1, ""}}),
       [](ShopWorld& w) { w.store.SpinSpinner(true); }},
  };
  for (const Case& c : cases) {
    ShopWorld w;
    // Runs before the values below are read, because opening a bag or starting a spin may itself
    // change the counts.
    c.before(w);
    w.store.catalogue.products.push_back(c.product);
    const int32_t coins = w.Coins(), cash = w.Cash();
    const int64_t opened = w.BagsOpened();
    const size_t events = w.w.game.analytics.events.size();
    EXPECT_FALSE(w.Buy(c.product.id.c_str())) << c.what;
    EXPECT_EQ(w.Coins(), coins) << c.what;
    EXPECT_EQ(w.Cash(), cash) << c.what;
    EXPECT_EQ(w.BagsOpened(), opened) << c.what;
    EXPECT_FALSE(w.store.HasPurchasedItemBefore(c.product.id)) << c.what;
    EXPECT_EQ(w.w.game.analytics.events.size(), events) << c.what;
    // The offers screen is for missing coins or cash, so these refusals must leave it closed.
    EXPECT_FALSE(w.store.offersScreenShown) << c.what;
  }
}
