// Opening bags: the slots' paths (start, timer, open now for cash, time skip), the cash price,
// the reward cards' reveal and closing the opening screen.
#include <gtest/gtest.h>

#include "BagsWorld.h"
#include "common/Ticks.h"

namespace {
class BagOpeningTest : public ::testing::Test {
 protected:
  // Must stay the first member: the references below bind into it, and members are initialised in
  // the order they are declared.
  BagsWorld b;
  BagsManager& bags = b.bags;
  TimersManager& timers = *b.w.game.timers;
  StoreManager& store = *b.w.game.store;

  // A won bag of a tier in slot 0, its info screen open.
  void WinAndPress(int tier) {
    // A failed ASSERT leaves only this helper, and the calling test carries on. The bag lands in
    // slot 0 only while that slot is free, so call this before any other bag is won.
    ASSERT_TRUE(bags.ObtainBag(tier));
    bags.BagSlotPressed(0);
  }
  void SetCash(int32_t cash) {
    // Moves the balance by the difference, which is negative when lowering it: from 5 to 2 adds
    // -3.
    b.items.ModifyAmount("SpecialCurrency", cash - b.items.RequestAmount("SpecialCurrency"));
  }
};
}  // namespace

TEST_F(BagOpeningTest, TheTierTableIsAuthoredForSixTiers) {
  ASSERT_GE(bags.bags.size(), 6u);
  for (const BagsManager::Bag& bag : bags.bags) {
    EXPECT_FALSE(bag.name.empty());
    EXPECT_GT(bag.openingTimeSecs, 0);
    EXPECT_GT(bag.reduceTime, 0);
    EXPECT_FALSE(bag.openingTimeSimple.empty());
  }
  EXPECT_EQ(bags.rewardCards.size(), 6u);
}

TEST_F(BagOpeningTest, AStartedBagOpensWhenItsTimerEndsWhileItsScreenIsOpen) {
  WinAndPress(0);
  EXPECT_TRUE(bags.bagInfoScreenShown);
  EXPECT_TRUE(bags.startButtonShown);
  EXPECT_EQ(bags.openingTimeText, "Opening time: " + bags.bags[0].openingTimeSimple);
  // The badge counts bags that wait for the player: a pending one counts here, and a running one
  // no longer does after the start below.
  EXPECT_EQ(bags.GetBagNotiballAmount(), 1);

  bags.StartProgressingBag();
  EXPECT_EQ(bags.GetBagState(0), "Progress");
  EXPECT_FALSE(bags.bagInfoScreenShown);
  EXPECT_TRUE(bags.bagSlotTimerActive[0]);
  // The time left is read from a running clock, hence the two seconds of slack.
  EXPECT_NEAR(bags.GetTimeLeft("BagSlot_0"), bags.bags[0].openingTimeSecs, 2);
  EXPECT_EQ(bags.GetBagNotiballAmount(), 0);

  bags.BagSlotPressed(0);
  EXPECT_TRUE(bags.reduceButtonShown);
  EXPECT_FALSE(bags.startButtonShown);
  // The timer's end is delivered by hand instead of waiting for it. Slot 0's info screen was
  // opened again just above, and that is what makes the bag open without a further press.
  bags.HandleTimer("BagSlot_0", "End", 0);
  EXPECT_TRUE(bags.bagOpeningScreenShown);
  EXPECT_TRUE(bags.openingBagInProgress);
  EXPECT_FALSE(bags.bagInfoScreenShown);
  EXPECT_EQ(bags.GetBagState(0), "Empty");
  EXPECT_EQ(b.w.game.data->GetStat(nullptr, DataManager::statsBagsOpened), 1);
}

TEST_F(BagOpeningTest, AReadyBagWithItsScreenClosedWaitsForThePlayer) {
  WinAndPress(1);
  bags.StartProgressingBag();
  // Starting the bag closed its info screen, so the same event that opens the bag in the test
  // above only marks this one Ready.
  bags.HandleTimer("BagSlot_0", "End", 0);
  EXPECT_EQ(bags.GetBagState(0), "Ready");
  EXPECT_FALSE(bags.bagOpeningScreenShown);
  bags.BagSlotPressed(0);
  EXPECT_TRUE(bags.bagOpeningScreenShown);
  EXPECT_EQ(bags.GetBagState(0), "Empty");
}

TEST_F(BagOpeningTest, OpenNowNeedsTheCash) {
  WinAndPress(3);
  // Keeps the balance of one less than the price above zero, so the refusal below is about too
  // little cash and not about having none.
  ASSERT_GT(bags.premiumPrice, 1);
  SetCash(bags.premiumPrice - 1);
  bags.PremiumOpen();
  EXPECT_EQ(bags.GetBagState(0), "Pending");
  EXPECT_FALSE(bags.bagOpeningScreenShown);
  EXPECT_EQ(b.items.RequestAmount("SpecialCurrency"), bags.premiumPrice - 1);

  SetCash(bags.premiumPrice);
  bags.PremiumOpen();
  EXPECT_EQ(bags.GetBagState(0), "Empty");
  EXPECT_TRUE(bags.bagOpeningScreenShown);
  int64_t cashWon = 0;  // the bag's own cash reward, credited at once
  for (const std::string& reward : bags.currentRewards)
    if (reward.rfind("SpecialCurrency_", 0) == 0) cashWon = ItemId::Parse(reward)->number;
  // The price took the whole balance, so what is left can only come from the bag itself. Expecting
  // zero would fail on a roll that holds a cash card.
  EXPECT_EQ(b.items.RequestAmount("SpecialCurrency"), cashWon);
}

TEST_F(BagOpeningTest, CashPriceFollowsTheCurveByTwentyMinuteBlocks) {
  struct Case {
    float curve;
    int32_t seconds;
    int32_t price;
  };
  // Only whole blocks of 1200 s count, halves round to the even integer, and the result is raised
  // to at least 1. So 1199 s is 0 blocks and 500 × 0 becomes 1, while 1000000 s is 833 blocks.
  const Case cases[] = {
      {500.0f, 0, 1},       {500.0f, 1199, 1},  // under 20 minutes: 1 whatever the curve
      {0.5f, 3600, 2},                          // 3 blocks x 0.5 = 1.5, to even 2
      {0.5f, 6000, 2},                          // 5 x 0.5 = 2.5, to even 2
      {0.5f, 8400, 4},                          // 7 x 0.5 = 3.5, to even 4
      {0.1f, 7199, 1},                          // 5 x 0.1 = 0.5 rounds to 0, then 1
      {1.0f, 1000000, 833},                     // past two days the curve holds its end
  };
  for (const Case& c : cases) {
    // A flat curve gives the same factor wherever it is sampled, which leaves only the block count
    // and the rounding to be tested.
    bags.openingPriceCurve = AnimationCurve::Constant(c.curve);
    EXPECT_EQ(bags.GetCashPriceForTime(c.seconds, true), c.price) << c.seconds;
  }
  // A bag not started yet costs its whole opening time.
  bags.openingPriceCurve = AnimationCurve::Constant(1.0f);
  WinAndPress(2);
  // With false the 0 seconds passed in are not what is priced: the bag whose info screen is open
  // is. The curve is set before the press so that premiumPrice comes from it too, and at 1.0 the
  // price is simply the number of blocks.
  EXPECT_EQ(bags.GetCashPriceForTime(0, false), bags.bags[2].openingTimeSecs / 1200);
  EXPECT_EQ(bags.premiumPrice, bags.bags[2].openingTimeSecs / 1200);
}

TEST_F(BagOpeningTest, ASkipAtLeastTheTimeLeftSaysOpenNowAndMakesTheBagReady) {
  WinAndPress(0);
  bags.StartProgressingBag();
  const int32_t reduce = bags.bags[0].reduceTime;
  // Leave a little less time than one skip.
  bags.SetBagInfo(0, "Time", DataValue(Ticks::NowLocal() + (reduce - 30) * Ticks::kPerSecond));
  bags.BagInfoReceived();
  bags.BagSlotPressed(0);
  EXPECT_EQ(bags.reduceButtonText, "Open now");
  EXPECT_EQ(bags.currentTimeReduce, reduce);
  bags.ReduceTime();  // the store's skip is paid with an ad: its notice shows first
  EXPECT_TRUE(store.rewardedAdInfoShown);
  EXPECT_EQ(store.rewardedAdInfoId, "BagTimerSkip");
  // Called directly in place of a watched ad. The skip overshoots the end by about 30 s, and the
  // time left must then read 0, not a negative number.
  bags.ReduceProgressTime();
  EXPECT_EQ(bags.GetTimeLeft("BagSlot_0"), 0);
  b.w.cloud.loadedData = true;
  // No End event is sent by hand here: this pass of the timer loop has to notice the spent timer
  // itself.
  timers.TimersUpdateLoop();
  // Its info screen is open, so the bag opens at once.
  EXPECT_TRUE(bags.bagOpeningScreenShown);
  EXPECT_EQ(bags.GetBagState(0), "Empty");
}

TEST_F(BagOpeningTest, ALongerOpeningShowsTheSkipAndKeepsCounting) {
  WinAndPress(4);
  bags.StartProgressingBag();
  bags.BagSlotPressed(0);
  EXPECT_EQ(bags.reduceButtonText, "Reduce " + bags.bags[4].reduceTimeSimple);
  const int32_t before = bags.GetTimeLeft("BagSlot_0");
  bags.ReduceProgressTime();
  EXPECT_NEAR(bags.GetTimeLeft("BagSlot_0"), before - bags.bags[4].reduceTime, 2);
  EXPECT_EQ(bags.GetBagState(0), "Progress");
}

TEST_F(BagOpeningTest, CardsRevealAndTheScreenClosesOnlyWhenAllAreRevealed) {
  b.items.ObtainItem("Racket", 3, 1, false);  // Epic owned, so every rarity may come
  bags.OpenBag(5, "Store");
  const int count = bags.rewardsGlobalAmount;
  EXPECT_FALSE(bags.continueGroupShown);
  EXPECT_FALSE(bags.backgroundButtonEnabled);
  // Rewards are credited as soon as the bag opens, so the balance texts stand still until the
  // screen closes; otherwise they would give away cards not yet turned.
  EXPECT_TRUE(b.items.pauseAllTextUpdates);
  b.RunFor(0.3f);
  EXPECT_FALSE(bags.rewardCards[0]->shown);
  b.RunFor(1.2f);
  for (int k = 0; k < count; ++k) {
    EXPECT_TRUE(bags.rewardCards[k]->shown);
    EXPECT_TRUE(bags.rewardCards[k]->node()->activeSelf());
  }

  // No frame runs between this tap and the close, so the reveal has only begun and the screen must
  // stay.
  bags.rewardCards[0]->PressThisCard();
  bags.CloseBagScreen();  // not all revealed yet
  EXPECT_TRUE(bags.bagOpeningScreenShown);

  // Taps the first card a second time. The claimed count below must still equal the number of
  // cards, so a repeated tap may not count twice.
  b.RevealAll();
  for (int k = 0; k < count; ++k) {
    const BagRewardCard& card = *bags.rewardCards[k];
    EXPECT_TRUE(card.revealed);
    EXPECT_EQ(card.claimedAtRarity, card.rarity) << card.rewardi;
    EXPECT_EQ(card.maxRarity, 5);
  }
  EXPECT_EQ(bags.rewardsClaimed, count);
  EXPECT_TRUE(bags.continueGroupShown);
  bags.CloseBagScreen();
  EXPECT_FALSE(bags.bagOpeningScreenShown);
  EXPECT_FALSE(bags.openingBagInProgress);
  EXPECT_FALSE(b.items.pauseAllTextUpdates);
}

TEST_F(BagOpeningTest, CardFacesFollowTheirReward) {
  BagRewardCard& card = *bags.rewardCards[0];
  struct Case {
    const char* reward;
    int rarity;
    const char* name;
  };
  // Currency cards take their rarity from the amount, and the cases sit at the limits: 100 coins
  // is the last of rarity 0 and 101 the first of rarity 1, as 10 and 11 cash part rarities 1 and
  // 2.
  const Case cases[] = {
      {"Currency_100", 0, "Coins"},      {"Currency_101", 1, "Coins"},
      {"Currency_1001", 2, "Coins"},     {"SpecialCurrency_2", 0, "Cash"},
      {"SpecialCurrency_10", 1, "Cash"}, {"SpecialCurrency_11", 2, "Cash"},
  };
  for (const Case& c : cases) {
    card.Reset(2, 3, c.reward, 1, {0, 0});
    EXPECT_EQ(card.rarity, c.rarity) << c.reward;
    EXPECT_EQ(card.nameText, c.name) << c.reward;
  }
  card.Reset(2, 3, "Racket_2", 1, {0, 0});
  EXPECT_EQ(card.rarity, 2);
  EXPECT_TRUE(card.newTagShown);
  b.items.ObtainItem("Racket", 2, 1, false);
  // The tags are read after a new Reset because the item became owned in between: an unowned
  // racket is tagged new, an owned one as a new maximum level, and a grip gets neither.
  card.Reset(2, 3, "Racket_2", 1, {0, 0});
  EXPECT_TRUE(card.newMaxLevelTagShown);
  card.Reset(2, 3, "Ball_1", 3, {0, 0});
  EXPECT_FALSE(card.newTagShown || card.newMaxLevelTagShown);
  EXPECT_EQ(card.amountText, "x3");
}

TEST_F(BagOpeningTest, BagSlotsFullOfferSpendsCashAndOpensTheBag) {
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(bags.ObtainBag(1));
  EXPECT_FALSE(bags.ObtainBag(2));
  bags.BagSlotsFullOffer(2);
  // The offered bag sits in no slot, so its price comes from its tier's full opening time, passed
  // in explicitly.
  EXPECT_EQ(bags.bagSlotsFullOfferPrice,
            bags.GetCashPriceForTime(bags.bags[2].openingTimeSecs, true));
  SetCash(0);
  EXPECT_FALSE(bags.OpenBagFromBagSlotsFullPopUp());
  EXPECT_FALSE(bags.bagOpeningScreenShown);
  SetCash(bags.bagSlotsFullOfferPrice);
  EXPECT_TRUE(bags.OpenBagFromBagSlotsFullPopUp());
  EXPECT_TRUE(bags.bagOpeningScreenShown);
  // The offered bag is opened directly and never passes through a slot, so the four waiting bags
  // must be untouched.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(bags.GetBagState(i), "Pending");
  // Closing the opened bag goes back to the match's rematch and leave buttons, as giving the
  // offered bag up does.
  b.RevealAll();
  bags.CloseBagScreen();
  EXPECT_EQ(b.w.game.flow.rematchAndLeaveShown, 1);
  bags.BagSlotsFullOffer(2);
  bags.DiscardBagFromBagSlotsFullPopUp();
  EXPECT_FALSE(bags.bagSlotsFullPopUpShown);
  // The counter adds up over the test: one from closing the opened bag, one from discarding the
  // second offer.
  EXPECT_EQ(b.w.game.flow.rematchAndLeaveShown, 2);
}

TEST_F(BagOpeningTest, AnEmptySlotTellsHowToGetBags) {
  bags.BagSlotPressed(1);
  EXPECT_EQ(b.w.game.flow.lastPopUp(), "Win games to get more bags!");
  EXPECT_FALSE(bags.bagInfoScreenShown);
}

TEST_F(BagOpeningTest, LoadingRestartsTheOpeningSlotsAndDrawsThem) {
  const int64_t goal = Ticks::NowLocal() + 600 * Ticks::kPerSecond;
  bags.SetBagInfo(2, "Status", DataValue("Progress"));
  bags.SetBagInfo(2, "Tier", DataValue(3));
  bags.SetBagInfo(2, "Time", DataValue(goal));
  bags.SetBagInfo(3, "Status", DataValue("Ready"));
  // Forgets the running timers while the saved slot records stay, as after a restart of the game.
  bags.bagSlotTimerActive = {};
  bags.bagSlotTimerGoalTicks = {};
  bags.SubLoaded();
  EXPECT_TRUE(bags.bagSlotTimerActive[2]);
  EXPECT_FALSE(bags.bagSlotTimerActive[3]);
  // The restarted timer must keep the saved end exactly. Counting the tier's opening time afresh
  // would lengthen the wait at each load.
  EXPECT_EQ(bags.bagSlotTimerGoalTicks[2], goal);
  EXPECT_EQ(bags.slotViews[2].animationState, 2);
  EXPECT_EQ(bags.slotViews[2].bagSprite, bags.bags[3].bagSprite);
  EXPECT_EQ(bags.slotViews[3].animationState, 3);
  EXPECT_TRUE(bags.slotViews[3].guideHand);
  EXPECT_EQ(bags.slotViews[0].group, "Empty");
  EXPECT_TRUE(bags.slotViews[0].bagSprite.empty());
  // Slot 3 is Ready and counts; slot 2 is still in progress and doesn't.
  EXPECT_EQ(bags.GetBagNotiballAmount(), 1);
}

TEST_F(BagOpeningTest, BoughtAndWonOpeningsLeaveTheSlotsAlone) {
  ASSERT_TRUE(bags.ObtainBag(2));
  // Slot 0 is selected on purpose: an opening that emptied the selected slot whatever its type
  // would lose the tier 2 bag waiting there.
  bags.slotSelectedForBagScreen = 0;
  for (const char* type : {"Store", "SpinnerReward"}) {
    bags.OpenBag(4, type);
    EXPECT_TRUE(bags.bagOpeningScreenShown) << type;
    EXPECT_EQ(bags.openingTier, 4);
    EXPECT_EQ(bags.GetBagState(0), "Pending") << type;
    b.RevealAll();
    bags.CloseBagScreen();
  }
  EXPECT_EQ(b.w.game.data->GetStat(nullptr, DataManager::statsBagsOpened), 2);
}

TEST_F(BagOpeningTest, TheWonBagPopUpHighlightsTheSlotJustFilled) {
  ASSERT_TRUE(bags.ObtainBag(1));
  ASSERT_TRUE(bags.ObtainBag(2));
  bags.EndGameAddBagVisuals(2);
  // Three looks are told apart: a slot filled earlier is dimmed to 0.2, the one just filled is
  // fully opaque and animated, and an empty one hides its bag and shows the empty mark.
  EXPECT_FLOAT_EQ(bags.endGameSlotImages[0].alpha, 0.2f);
  EXPECT_FLOAT_EQ(bags.endGameSlotImages[1].alpha, 1.0f);
  EXPECT_TRUE(bags.endGameSlotImages[1].animationPlaying);
  EXPECT_EQ(bags.endGameSlotImages[1].bagSprite, bags.bags[2].bagSprite);
  EXPECT_FLOAT_EQ(bags.endGameSlotImages[2].alpha, 0.0f);
  EXPECT_TRUE(bags.endGameSlotImages[2].emptyMark);
}

TEST_F(BagOpeningTest, ACardFliesInGrowsAndRevealsUpToItsRarity) {
  BagRewardCard& card = *bags.rewardCards[0];
  card.Reset(1, 2, "Racket_1", 1, {200.0f, 100.0f});
  EXPECT_FLOAT_EQ(card.scale, 0.0f);
  // The card is used without an opened bag, so the test has to activate its node itself before
  // showing it.
  card.node()->SetActive(true);
  card.Show();
  b.RunFor(0.1f);
  EXPECT_GT(card.scale, 0.0f);
  EXPECT_LT(card.scale, 1.0f);
  b.RunFor(4.0f);
  EXPECT_NEAR(card.scale, 1.0f, 1e-3f);
  EXPECT_NEAR(card.currentPosition.x, 200.0f, 0.5f);
  EXPECT_TRUE(card.tapHandShown);  // 4 s untouched

  // Rarity 1 in a bag that reaches 2: the teaser stops at 1 without the flash.
  card.PressThisCard();
  EXPECT_FALSE(card.tapHandShown);
  b.RunFor(3.0f);
  EXPECT_EQ(card.claimedAtRarity, 1);
  EXPECT_FALSE(card.flashShown);

  // The bag's best rarity is a top find: it flashes at once on reaching it.
  card.Reset(1, 2, "Racket_2", 1, {0.0f, 0.0f});
  card.PressThisCard();
  b.RunFor(1.5f);  // the teaser passes rarity 1 first
  EXPECT_EQ(card.claimedAtRarity, -1);
  // Brackets the moment of the claim: not yet after about 1.5 s, done by about 1.9 s. A change to
  // the teaser's pace will show here first.
  b.RunFor(0.4f);
  EXPECT_EQ(card.claimedAtRarity, 2);
  EXPECT_TRUE(card.flashShown);
  EXPECT_EQ(card.revealState, 1);
}

TEST_F(BagOpeningTest, ATierIsRevealedByAnOpenHallGivingIt) {
  HallManager& halls = *b.w.halls;
  // Replaces the authored halls, so the outcome hangs only on these two: the first gives tier 0
  // with no trophies needed, the second gives tier 3 from 400.
  halls.halls.assign(2, HallManager::Hall{});
  halls.halls[0].hallRarity = 0;
  halls.halls[1].hallRarity = 3;
  halls.halls[1].unlockReq = 400;
  EXPECT_TRUE(bags.IsBagTierRevealed(0));
  EXPECT_FALSE(bags.IsBagTierRevealed(3));
  b.items.ModifyAmount("Trophy", 400);
  EXPECT_TRUE(bags.IsBagTierRevealed(3));
  // Neither hall gives tier 5, so trophies alone don't reveal it.
  EXPECT_FALSE(bags.IsBagTierRevealed(5));
}
