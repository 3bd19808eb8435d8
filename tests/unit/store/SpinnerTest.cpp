// The spinner: its prizes, the draw and landing, free and ad spins and the paid prize.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ShopWorld.h"
#include "economy/SpinnerScript.h"

namespace {
class SpinnerTest : public ::testing::Test {
 protected:
  ShopWorld s;
  StoreManager& store = s.store;
  // Bound while the fixture is constructed, so the store must already have its screen spinner once
  // ShopWorld is built, and s and store must stay declared above.
  SpinnerScript& wheel = *store.screenSpinner;

  // Pays whatever the wheel lands on; true when the spin ended within the time.
  bool RunSpinToEnd() {
    // Time moves in steps of one second, at most 60 of them, so a spin that never ends fails the
    // test instead of hanging it.
    for (int i = 0; i < 60 && store.spinningInProgress; ++i) s.RunFor(1.0f);
    return !store.spinningInProgress;
  }
};
}  // namespace

TEST_F(SpinnerTest, PrizesFollowWinsAndOwnedRarities) {
  struct Case {
    int gamesWon;
    int ownedRacket;  // -1: none
    const char* section2;
    const char* section8;
    const char* section9;
  };
  // The coin amounts in section 2 fit 50 plus 25 for each win: 3 wins give 125 and 6 give 200,
  // where the growth stops. Section 8 holds twice that amount. The bag in section 9 goes up with
  // the owned rarity, from 2 with no racket to 4 with a Legendary one.
  const Case cases[] = {
      {0, -1, "Currency_50 _1", "Currency_100 _2", "Bag_2_3"},
      {3, 3, "Currency_125 _1", "Currency_250 _2", "Bag_3_4"},   // an Epic item
      {6, 4, "Currency_200 _1", "Currency_400 _2", "Bag_4_5"},   // a Legendary item
      {40, 4, "Currency_200 _1", "Currency_400 _2", "Bag_4_5"},  // C stops at 200
  };
  for (const Case& c : cases) {
    // A world of its own for each row keeps the wins and rackets of earlier rows from raising the
    // prizes.
    ShopWorld w;
    w.w.game.data->SetStats("GamesWon", c.gamesWon, false);
    if (c.ownedRacket >= 0) w.items.ObtainItem("Racket", c.ownedRacket, 1, false);
    w.store.UpdateSpinner();
    ASSERT_EQ(w.store.spinnerRewards.size(), 10u);
    EXPECT_EQ(w.store.spinnerRewards[2], c.section2) << c.gamesWon;
    EXPECT_EQ(w.store.spinnerRewards[7], c.section2) << c.gamesWon;
    EXPECT_EQ(w.store.spinnerRewards[8], c.section8) << c.gamesWon;
    EXPECT_EQ(w.store.spinnerRewards[9], c.section9) << c.gamesWon;
    EXPECT_EQ(w.store.spinnerRewards[4], "Currency_50000_5");
    EXPECT_EQ(w.store.screenSpinner->sections[1].picture, w.w.game.bags->BagOf(1).bagSprite);
    EXPECT_FALSE(w.store.screenSpinner->sections[1].picture.empty());
    // The section reads the amount despite the trailing space.
    EXPECT_EQ(w.store.screenSpinner->sections[8].amountText,
              std::string(c.section8).substr(9, std::string(c.section8).size() - 12));
  }
}

TEST_F(SpinnerTest, DrawNeverLandsOnTheShownOnlySectionsNorOnAnEdge) {
  std::set<int> drawn;
  for (int i = 0; i < 2000; ++i) {
    // No frames run between these calls, so no spin ends and no prize is paid; the loop looks at
    // the draws alone.
    store.SpinSpinner(true);
    const int section = wheel.winningSection;
    drawn.insert(section);
    // Section k is centred at 360 - 36k degrees and reaches 18 degrees to either side. For section
    // 2 the centre is 288 and the edges are 270 and 306, so the allowed goals are 271 to 278 and
    // 298 to 303: inside the section, but off its middle.
    const float offset = wheel.goalAngle - (360.0f - 36.0f * static_cast<float>(section));
    EXPECT_TRUE((offset >= 10.0f && offset <= 15.0f) || (offset >= -17.0f && offset <= -10.0f))
        << offset;
    // The cast drops the part turn that leads to the goal, leaving the whole turns.
    const int turns = static_cast<int>(wheel.spinAnglesToMakeOriginal / 360.0f);
    EXPECT_TRUE(turns >= 4 && turns <= 7) << turns;
    EXPECT_GE(wheel.randomSpeed, 1250.0f);
    EXPECT_LT(wheel.randomSpeed, 1450.0f);
  }
  // Section 4, with its 50000 coins, appears in neither check, so the test passes whether or not
  // it is drawn.
  EXPECT_EQ(drawn.count(0) + drawn.count(3) + drawn.count(5), 0u);
  EXPECT_TRUE(drawn.count(1) && drawn.count(2) && drawn.count(6) && drawn.count(7) &&
              drawn.count(8) && drawn.count(9));
}

TEST_F(SpinnerTest, OpeningWithAFreeSpinSpinsAtOnceAndPaysThePrize) {
  s.SetTimer("FreeSpinner", 1);
  // Both balances start at 0 so that the final balance can be compared directly with the prize.
  s.SetCoins(0);
  s.SetCash(0);
  store.OpenSpinnerScreen();
  EXPECT_TRUE(store.spinningInProgress);
  EXPECT_EQ(s.Timer("FreeSpinner"), 0);
  EXPECT_FALSE(store.spinButtonShown);
  EXPECT_FALSE(store.spinnerExitShown);
  store.CloseSpinnerScreen();
  EXPECT_TRUE(store.spinnerScreenShown) << "a spin in progress keeps the screen open";

  // Steps of a tenth of a second stop this loop soon after the wheel does, before the prize is
  // paid a second later. The one-second steps of RunSpinToEnd could skip past that moment.
  for (int i = 0; i < 600 && wheel.spinning; ++i) s.RunFor(0.1f);
  ASSERT_FALSE(wheel.spinning);
  EXPECT_FLOAT_EQ(wheel.wheelAngle, wheel.goalAngle);
  EXPECT_TRUE(store.spinningInProgress) << "the prize follows after a second";
  ASSERT_TRUE(RunSpinToEnd());
  EXPECT_EQ(wheel.sections[static_cast<size_t>(wheel.winningSection)].lastAnimation,
            "SpinnerSectionWin");
  EXPECT_GT(wheel.ticksPlayed, 30);
  EXPECT_TRUE(wheel.idleSpinning);
  EXPECT_EQ(wheel.animationState, 0);
  // The prize depends on the draw, so the checks branch on its type. For a bag, winningRewardInt
  // is the tier that opens rather than an amount.
  if (store.winningRewardType == "Currency") {
    EXPECT_EQ(s.Coins(), store.winningRewardInt);
  }
  if (store.winningRewardType == "SpecialCurrency") {
    EXPECT_EQ(s.Cash(), store.winningRewardInt);
  }
  if (store.winningRewardType == "Bag") {
    EXPECT_EQ(s.w.game.bags->openingTier, store.winningRewardInt);
    EXPECT_EQ(s.BagsOpened(), 1);
  }
  // No spin left: the screen shows the unavailable mark and no spin button.
  EXPECT_TRUE(store.spinnerScreenUnavailableShown);
  EXPECT_FALSE(store.spinButtonShown);
  store.CloseSpinnerScreen();
  EXPECT_FALSE(store.spinnerScreenShown);
}

TEST_F(SpinnerTest, AdSpinsNeedTheAdAndEndWithTheTimer) {
  s.SetTimer("FreeSpinner", 0);
  s.SetTimer("AdSpinner", 1);
  store.OpenSpinnerScreen();
  EXPECT_FALSE(store.spinningInProgress);
  EXPECT_TRUE(store.spinnerScreenPrice.adShown);
  EXPECT_TRUE(store.spinButtonShown);
  // With no free spin left, pressing only brings up the ad notice; the spin starts after the
  // player agrees and the ad has played.
  store.PressSpin();
  EXPECT_TRUE(store.rewardedAdInfoShown);
  EXPECT_FALSE(store.spinningInProgress);
  store.RewardedAdInfoAgree();
  s.WatchAd();
  EXPECT_TRUE(store.spinningInProgress);
  EXPECT_EQ(s.Timer("AdSpinner"), 0);
  ASSERT_TRUE(RunSpinToEnd());
  // Both timers are at 0 now, so another press neither offers an ad nor turns the wheel.
  store.PressSpin();
  EXPECT_FALSE(store.rewardedAdInfoShown);
  EXPECT_FALSE(store.spinningInProgress);
}

TEST_F(SpinnerTest, WheelThatIdledLongStillTurnsFully) {
  // At 1.8 degrees a second this comes to about -194400 degrees, or 540 turns backwards.
  wheel.wheelAngle = -1.8f * 3600.0f * 30.0f;  // thirty hours of idling
  wheel.Spin(8);
  // Taking off the goal angle leaves the turning beyond the landing position, which must still be
  // three full turns or more.
  EXPECT_GE(wheel.spinAnglesToMake - wheel.goalAngle, 3.0f * 360.0f);
}

TEST_F(SpinnerTest, SideButtonAndStorePriceFollowTheTimers) {
  struct Case {
    int64_t free, ad;
    bool side, priceShown, freeMark, adMark;
  };
  // A free spin takes precedence over an ad spin in the store price, and the side button appears
  // for free spins alone. With neither left, the unavailable mark replaces the price.
  const Case cases[] = {
      {2, 3, true, true, true, false},
      {0, 3, false, true, false, true},
      {0, 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    s.SetTimer("FreeSpinner", c.free);
    s.SetTimer("AdSpinner", c.ad);
    store.UpdateSpinnerSideButton();
    store.UpdateStore();
    EXPECT_EQ(store.spinnerSideButtonShown, c.side);
    EXPECT_EQ(store.storeSpinnerPrice.shown, c.priceShown);
    EXPECT_EQ(store.storeSpinnerUnavailableShown, !c.priceShown);
    if (c.priceShown) {
      EXPECT_EQ(store.storeSpinnerPrice.freeShown, c.freeMark);
      EXPECT_EQ(store.storeSpinnerPrice.adShown, c.adMark);
    }
  }
}
