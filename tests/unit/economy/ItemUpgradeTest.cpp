// Item levels paid with coins and spare copies, the stats they raise, the equipped totals and the
// multipliers the court gets from them, and the stat rows' level-up on the item screen.
#include <gtest/gtest.h>

#include "ItemsWorld.h"
#include "economy/StatElementScript.h"
#include "platform/engine/Text.h"

namespace {

class ItemUpgradeTest : public ::testing::Test {
 protected:
  void Coins(int32_t coins) {
    w.cloud.Write("coins", coins);
    items.LoadAmounts();
  }
  void Frames(float seconds) { w.game.backend->RunFor(seconds); }

  ItemsWorld w;
  CollectionManager& items = w.items;
};

}  // namespace

TEST_F(ItemUpgradeTest, SpareCopiesAndCoinsBuyLevelsUpToTheHighest) {
  struct Case {
    const char* type;
    int index;          // racket r / special index with the rarity wanted
    int copies;         // copies held
    int upgrades;       // levels bought before the item is absolutely maxed
    int32_t prices[2];  // the coins each of the first two levels cost
    const char* maxText;
  };
  const Case cases[] = {
      {"Racket", 0, 2, 0, {0, 0}, ""},  // Common: a grant of two leaves a copy that buys nothing
      {"Racket", 1, 3, 2, {100, 500}, "max level 3"},  // Uncommon
      {"Move", 1, 3, 2, {200, 1000}, "max level 3"},   // an Uncommon special costs twice
      {"Racket", 2, 2, 1, {250, 0}, "max level 4"},    // Rare, but only one spare copy
  };
  for (const Case& c : cases) {
    w.cloud.yourData.clear();
    Coins(10000);
    items.ObtainItem(c.type, c.index, c.copies, false);
    items.OpenItemScreen(c.type, c.index);
    EXPECT_EQ(items.maxLevelText, c.maxText) << c.type << c.index;
    int bought = 0;
    while (items.upgradeGroupShown) {
      ASSERT_LT(bought, 2);
      EXPECT_EQ(items.GetUpgradePrice(c.type, c.index), c.prices[bought]) << c.type << c.index;
      const int32_t before = items.RequestAmount("Currency");
      ASSERT_TRUE(items.UpgradeItem());
      EXPECT_EQ(items.RequestAmount("Currency"), before - c.prices[bought]);
      ++bought;
    }
    EXPECT_EQ(bought, c.upgrades) << c.type << c.index;
    EXPECT_FALSE(items.UpgradeItem()) << "no spare copy left";
    EXPECT_EQ(items.GetItemInfo(c.type, c.index, "Level").ReadInt32(), c.upgrades);
    const bool highest = c.upgrades == items.GetItemMaxPotentialLevel(c.type, c.index);
    EXPECT_EQ(items.fullyMaxedGroupShown, highest) << c.type << c.index;
    EXPECT_EQ(items.maxedGroupShown, !highest) << c.type << c.index;
  }
}

TEST_F(ItemUpgradeTest, AnUpgradeWithoutEnoughCoinsChangesNothing) {
  Coins(99);
  items.ObtainItem("Racket", 1, 3, false);
  items.OpenItemScreen("Racket", 1);
  EXPECT_FALSE(items.UpgradeItem());
  EXPECT_EQ(items.ReadItemSave("Racket", "Upgrade", 1), 0);
  EXPECT_EQ(items.RequestAmount("Currency"), 99);
  EXPECT_TRUE(w.game.store->offersScreenShown);  // the coin offers, for the one coin missing
  EXPECT_EQ(w.game.store->offersTitle, "You're missing 1<sprite=0>");
  EXPECT_EQ(items.GetAvailableUpgradesCountWithType("Racket"), 2);
}

TEST_F(ItemUpgradeTest, LevelsRaiseOnlyTheStatsAnItemHasAndTheEquippedOnesAddUp) {
  items.catalogue.rackets.baseStats[1] = "2_0_1_0";
  items.ObtainItem("Racket", 1, 3, false);
  items.ChangeItemState("Racket", 1, 2, "Upgrade");
  const int32_t expected[] = {4, 0, 3, 0};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(items.GetStat("Racket", 1, k), expected[k]) << k;
  EXPECT_EQ(items.GetStat("Move", 3, 0), 0);  // specials have no stats

  // Racket 1 (4 0 3 0) and the starting racket-less rest: shoe 0, training 0, skin 0, grip 0.
  items.SelectItem("Racket", 1);
  items.catalogue.shoes.baseStats = {"0_1_0_2", ""};
  items.ObtainItem("Shoe", 0, 1, false);
  items.SelectItem("Shoe", 0);
  EXPECT_EQ(items.GetTotalStats(0), 4);
  EXPECT_EQ(items.GetTotalStats(1), 1);
  EXPECT_EQ(items.GetTotalStats(2), 3);
  EXPECT_EQ(items.GetTotalStats(3), 2);
}

TEST_F(ItemUpgradeTest, TotalsBecomeMultipliersThatReachTheirFullWeightAt35) {
  const float weights[] = {0.035f, 0.23f, 0.09f, 0.13f};
  for (int stat = 0; stat < 4; ++stat) {
    EXPECT_FLOAT_EQ(items.GetStatModifier(stat, 0), 1.0f) << stat;
    EXPECT_NEAR(items.GetStatModifier(stat, 35), 1.0f + weights[stat], 1e-5f) << stat;
    EXPECT_FLOAT_EQ(items.GetStatModifier(stat, 80), 1.0f + weights[stat]) << stat;
    const float half = items.GetStatModifier(stat, 17);
    EXPECT_GT(half, 1.0f);
    EXPECT_LT(half, 1.0f + weights[stat]);
  }
  EXPECT_FLOAT_EQ(items.GetStatModifier(4, 20), 1.0f);
  EXPECT_FLOAT_EQ(items.GetStatModifier(-1, 20), 1.0f);
}

TEST_F(ItemUpgradeTest, ShownStatRowsLevelUpOneAfterAnother) {
  items.catalogue.rackets.baseStats[1] = "2_0_1_0";
  Node* screen = w.game.world->CreateNode("ItemScreen");
  items.itemScreen = screen;
  for (int k = 0; k < 4; ++k) {
    Node* row = screen->CreateChild("Stat" + std::to_string(k));
    auto* element = row->AddComponent<StatElementScript>();
    element->levelText = row->CreateChild("Level")->AddComponent<Text>();
    element->barToScale = row->CreateChild("Bar");
    element->greenBarToScale = row->CreateChild("Green");
    items.statRows.push_back(element);
  }
  Coins(1000);
  items.ObtainItem("Racket", 1, 3, false);
  items.OpenItemScreen("Racket", 1);
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(items.statRows[1]->node()->activeSelf());  // the racket has no curve
  ASSERT_TRUE(items.UpgradeItem());
  Text* strength = items.statRows[0]->levelText;
  Text* agility = items.statRows[2]->levelText;
  EXPECT_EQ(strength->text, "2");
  Frames(0.5f);
  EXPECT_EQ(strength->text, "2");  // 0.25 s delay + 0.33 s
  Frames(0.2f);
  EXPECT_EQ(strength->text, "3");
  EXPECT_EQ(agility->text, "1");  // the second row waits 1.0 s
  Frames(0.7f);
  EXPECT_EQ(agility->text, "2");
  Frames(3.0f);
  // The bars eased out to the new level: 3 of 13 and (with the green bar) 4 of 13.
  EXPECT_NEAR(items.statRows[0]->barToScale->localScale.x, 3.0f / 13.0f, 0.01f);
  EXPECT_NEAR(items.statRows[0]->greenBarToScale->localScale.x, 4.0f / 13.0f, 0.01f);
  items.CloseItemScreen();
  EXPECT_FALSE(screen->activeSelf());
}

TEST_F(ItemUpgradeTest, TheCourtReadsTheSpecialsLevelsFromTheCollection) {
  const ItemLevels& levels = items;
  // Special 7 is Epic (rarity 3): it reaches level 4; special 4 is Common and stays at 0.
  items.ObtainItem("Move", 7, 4, false);
  items.ChangeItemState("Move", 7, 2, "Upgrade");
  EXPECT_EQ(levels.MoveLevel(7), 2);
  EXPECT_EQ(levels.MoveMaxPotentialLevel(7), 4);
  items.ChangeItemState("Move", 7, 9, "Upgrade");  // a stored level past the highest
  EXPECT_EQ(levels.MoveLevel(7), 4);
  EXPECT_EQ(levels.MoveLevel(4), 0);
  EXPECT_EQ(levels.MoveMaxPotentialLevel(4), 0);
  EXPECT_EQ(levels.MoveLevel(99), 0);  // not in the catalogue
  EXPECT_EQ(levels.GetItemCountWithType("Move"), 17);
}
