// The unlock screen: queued halls, ranks and avatars shown in order, rank rewards paid once.
#include <gtest/gtest.h>

#include "ItemsWorld.h"
#include "flow/FlowLinks.h"

namespace {
class UnlocksTest : public ::testing::Test {
 protected:
  UnlocksTest() {
    w.game.ranks->ranks = {{"Bronze", Color::White(), 0, "rank0", 0, 0},
                           {"Silver", Color::White(), 100, "rank1", 50, 5},
                           {"Gold", Color::White(), 200, "rank2", 80, 0}};
  }
  int Coins() const { return w.cloud.ReadAmount("coins"); }
  int Cash() const { return w.cloud.ReadAmount("cash"); }
  void Seconds(float s) { w.game.backend->RunFor(s); }

  ItemsWorld w;
  UnlocksManager& unlocks = *w.game.unlocks;
};
}  // namespace

TEST_F(UnlocksTest, CrossingTwoRanksShowsEachInOrderAndPaysItsRewardsOnce) {
  const int coins = Coins(), cash = Cash();
  w.items.ModifyAmount("Trophy", 250);
  ASSERT_EQ(unlocks.unlockStrings, (std::vector<std::string>{"Rank_1", "Rank_2"}));

  ASSERT_TRUE(unlocks.CheckForUnlocks());
  EXPECT_TRUE(unlocks.screenOpen);
  EXPECT_EQ(unlocks.titleText, "Rank Up!");
  EXPECT_EQ(unlocks.descriptionText, "reached 100<sprite=3>");
  EXPECT_EQ(unlocks.rankImage, "rank1");
  ASSERT_EQ(unlocks.rewardsCount, 2);
  EXPECT_EQ(unlocks.rewardSlots[0].rewardString, "Currency");
  EXPECT_EQ(unlocks.rewardSlots[0].amountText, "50");
  EXPECT_EQ(unlocks.rewardSlots[1].rewardString, "SpecialCurrency");
  EXPECT_EQ(Coins(), coins + 50);
  EXPECT_EQ(Cash(), cash + 5);

  // Showing the same rank again (back to the menu, or the screen closed and reopened before the
  // tap) pays nothing again.
  EXPECT_TRUE(unlocks.CheckForUnlocks());
  unlocks.CloseUnlockScreen();
  EXPECT_TRUE(unlocks.CheckForUnlocks());
  EXPECT_EQ(Coins(), coins + 50);
  EXPECT_EQ(Cash(), cash + 5);

  // Two cards: the second reveals at 0.6 + 0.6 s and is claimed 0.45 s later.
  Seconds(1.5f);
  EXPECT_FALSE(unlocks.nextTapAllowed);
  EXPECT_FALSE(unlocks.continueShown);
  unlocks.ShowNextUnlock();  // too early: ignored
  EXPECT_EQ(unlocks.unlockStrings.front(), "Rank_1");
  Seconds(0.25f);
  EXPECT_TRUE(unlocks.continueShown);
  EXPECT_EQ(unlocks.rewardSlots[1].slotAnim, 1);

  unlocks.ShowNextUnlock();
  EXPECT_EQ(unlocks.descriptionText, "reached 200<sprite=3>");
  EXPECT_EQ(unlocks.rewardSlots[1].amountText, "0");  // a cash reward of 0 still has its card
  EXPECT_EQ(Coins(), coins + 130);
  EXPECT_EQ(Cash(), cash + 5);
  Seconds(2.0f);
  unlocks.ShowNextUnlock();
  EXPECT_FALSE(unlocks.screenOpen);
  EXPECT_TRUE(unlocks.unlockStrings.empty());
  EXPECT_FALSE(unlocks.CheckForUnlocks());
}

TEST_F(UnlocksTest, HallsAvatarsAndUnknownEntriesShowTheirOwnScreens) {
  w.halls->halls = {HallManager::Hall{}, HallManager::Hall{}};
  w.halls->halls[1].unlockReq = 40;
  w.halls->halls[1].hallLogo = "hallLogo1";
  for (const char* key : {"Rank_1", "Hall_1", "Avatar_1", "Trophy_3"}) {
    unlocks.AddToUnlocksQueue(key);
  }

  FlowLinks::CheckForUnlocks();  // back in the menu: the rank first, with its two cards
  ASSERT_TRUE(unlocks.screenOpen);
  ASSERT_EQ(unlocks.rewardSlots.size(), 2u);
  EXPECT_TRUE(unlocks.rewardSlots[1].shown);
  Seconds(1.75f);

  unlocks.ShowNextUnlock();
  EXPECT_EQ(unlocks.hallImage, "hallLogo1");
  EXPECT_EQ(unlocks.titleText, "");
  EXPECT_EQ(unlocks.descriptionText, "reached 40<sprite=3>");
  ASSERT_EQ(unlocks.rewardsCount, 1);
  EXPECT_TRUE(unlocks.rewardSlots[0].newTag);
  EXPECT_EQ(unlocks.rewardSlots[0].itemImage, "hallLogo1");
  ASSERT_EQ(unlocks.rewardSlots.size(), 2u);
  EXPECT_FALSE(unlocks.rewardSlots[1].shown);  // the rank screen's second card is hidden again
  Seconds(1.5f);

  unlocks.ShowNextUnlock();
  EXPECT_TRUE(unlocks.hallImage.empty());
  EXPECT_EQ(unlocks.avatarImage, "avatarChampion");
  EXPECT_EQ(unlocks.rewardSlots[0].rewardString, "Avatar");
  Seconds(1.5f);

  unlocks.ShowNextUnlock();  // unknown kind: empty screen, no rewards, tap allowed at once
  EXPECT_EQ(unlocks.rewardsCount, 0);
  EXPECT_TRUE(unlocks.nextTapAllowed);
  EXPECT_TRUE(unlocks.avatarImage.empty());
  unlocks.ShowNextUnlock();
  EXPECT_FALSE(unlocks.screenOpen);
  FlowLinks::Reset();
}
