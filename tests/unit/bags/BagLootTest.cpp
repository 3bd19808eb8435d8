// The loot roll: which rarities a bag tier gives, copy limits, grips, and the rewards of an
// opening.
#include <gtest/gtest.h>

#include "BagsWorld.h"

namespace {
// The rarities of many rolls of a tier.
std::set<int> RolledRarities(BagsWorld& b, int tier, int rolls, bool* sawNone = nullptr,
                             bool* sawGrip = nullptr) {
  std::set<int> seen;
  for (int i = 0; i < rolls; ++i) {
    const std::string id = b.bags.GetRandomItemForBag(tier);
    if (id == "None") {
      if (sawNone) *sawNone = true;
      continue;
    }
    if (sawGrip && id.rfind("Ball_", 0) == 0) *sawGrip = true;
    seen.insert(b.RarityOf(id));
  }
  return seen;
}
}  // namespace

TEST(BagLootTest, TiersGiveTheirNeighbouringRaritiesAndNeverCommons) {
  struct Case {
    int tier;
    int ownedEpic;       // a racket of rarity 3 owned
    int ownedLegendary;  // a racket of rarity 4 owned
    std::set<int> rarities;
  };
  const Case cases[] = {
      {0, 0, 0, {1}},           // commons never come from bags
      {1, 0, 0, {1, 2}},        //
      {2, 0, 0, {1, 2, 3}},     //
      {4, 0, 0, {3, 4, 5}},     //
      {5, 0, 0, {1, 2, 3}},     // no Epic owned: 4 and 5 are dropped
      {5, 1, 0, {1, 2, 3, 4}},  // Epic but no Legendary: 5 is dropped
      {5, 1, 1, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    BagsWorld b(17);
    if (c.ownedEpic) b.items.ObtainItem("Racket", 3, 1, false);
    if (c.ownedLegendary) b.items.ObtainItem("Racket", 4, 1, false);
    bool none = false;
    EXPECT_EQ(RolledRarities(b, c.tier, 600, &none), c.rarities) << "tier " << c.tier;
    EXPECT_FALSE(none) << "tier " << c.tier;
  }
}

TEST(BagLootTest, ItemsAtTheirCopyLimitDropOutUntilNothingIsLeft) {
  BagsWorld b(5);
  b.MaxOutRarity(1);
  bool none = false;
  EXPECT_EQ(RolledRarities(b, 1, 300, &none), std::set<int>{2});
  EXPECT_FALSE(none);

  b.MaxOutRarity(2);
  none = false;
  EXPECT_TRUE(RolledRarities(b, 1, 300, &none).empty());
  EXPECT_TRUE(none);

  // Such a bag shows only its two coin or cash cards, and the player gets no item.
  b.bags.OpenBag(1, "Store");
  EXPECT_EQ(b.bags.rewardsGlobalAmount, 2);
  for (const std::string& reward : b.bags.currentRewards)
    EXPECT_TRUE(reward.rfind("Currency_", 0) == 0 || reward.rfind("SpecialCurrency_", 0) == 0)
        << reward;
}

TEST(BagLootTest, GripsJoinOnlyAfterTheFourthBag) {
  BagsWorld b(9);
  bool grip = false;
  b.SetBagsOpened(4);
  RolledRarities(b, 1, 400, nullptr, &grip);
  EXPECT_FALSE(grip);
  b.SetBagsOpened(5);
  RolledRarities(b, 1, 400, nullptr, &grip);
  EXPECT_TRUE(grip);
}

TEST(BagLootTest, FirstFourOpenedBagsNeverHoldAGrip) {
  BagsWorld b(21);
  for (int i = 0; i < 4; ++i) {
    b.bags.OpenBag(1, "Store");
    for (const std::string& reward : b.bags.currentRewards)
      EXPECT_NE(reward.rfind("Ball_", 0), 0u) << "bag " << i;
    b.RevealAll();
    b.bags.CloseBagScreen();
  }
  EXPECT_EQ(b.w.game.data->GetStat(nullptr, DataManager::statsBagsOpened), 4);
}

TEST(BagLootTest, OpeningsHoldCoinsThenCashOrMoreCoinsAndCreditThemAtOnce) {
  BagsWorld b(33);
  const int base[] = {25, 25, 50, 100, 250, 250};
  int cashBags = 0;
  for (int i = 0; i < 400; ++i) {
    const int tier = i % 6;
    const int32_t coins = b.items.RequestAmount("Currency");
    const int32_t cash = b.items.RequestAmount("SpecialCurrency");
    b.bags.OpenBag(tier, "SpinnerReward");
    const auto& rewards = b.bags.currentRewards;
    ASSERT_TRUE(rewards.size() == 2 || rewards.size() == 3);
    EXPECT_EQ(b.bags.rewardsGlobalAmount, static_cast<int>(rewards.size()));
    int64_t coinSum = 0, cashSum = 0, coinCards = 0, cashCards = 0;
    std::vector<int64_t> coinAmounts;
    for (const std::string& reward : rewards) {
      const auto id = ItemId::Parse(reward);
      ASSERT_TRUE(id);
      if (id->type == "Currency") {
        coinSum += id->number;
        ++coinCards;
        coinAmounts.push_back(id->number);
      } else if (id->type == "SpecialCurrency") {
        cashSum += id->number;
        ++cashCards;
        EXPECT_GE(id->number, 1);
        EXPECT_LE(id->number, 3);
      }
    }
    // Cash and the second coins never come together.
    EXPECT_EQ(coinCards + cashCards, 2) << "tier " << tier;
    if (cashCards) ++cashBags;
    const int64_t more = 25 * tier + 25;
    const int64_t first = coinCards == 2 ? coinSum - more : coinSum;
    EXPECT_TRUE(first == base[tier] || first == 2 * base[tier]) << "tier " << tier << " " << first;
    EXPECT_EQ(b.items.RequestAmount("Currency") - coins, coinSum);
    EXPECT_EQ(b.items.RequestAmount("SpecialCurrency") - cash, cashSum);
    EXPECT_EQ(b.bags.coinRewardToGive, 0);
    EXPECT_EQ(b.bags.cashRewardToGive, 0);
  }
  // About one bag in twenty holds cash.
  EXPECT_GT(cashBags, 5);
  EXPECT_LT(cashBags, 45);
}
