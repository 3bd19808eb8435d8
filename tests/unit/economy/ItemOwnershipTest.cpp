// Copies owned, copy limits, upgrade levels, the starting grant and the facts of items.
#include <gtest/gtest.h>

#include "ItemsWorld.h"
#include "common/Log.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Sprite.h"

namespace {
class ItemOwnershipTest : public ::testing::Test {
 protected:
  ItemsWorld w;
  CollectionManager& items = w.items;
};
}  // namespace

TEST_F(ItemOwnershipTest, ObtainingFollowsTheCopyLimitOfTheOldCount) {
  struct Case {
    const char* type;
    int index;
    int32_t before;  // -1: never stored
    int amount;
    int32_t after;
  };
  const Case cases[] = {
      {"Racket", 0, -1, 1, 1},  // Common: one copy
      {"Racket", 0, 1, 1, 1},   // a second copy leaves it at one
      {"Racket", 1, 1, 5, 6},   // Uncommon: one large grant passes the limit of three
      {"Racket", 1, 6, 1, 6},   // then nothing more
      {"Racket", 1, 2, 1, 3},   // the last copy that still counts
      {"Racket", 1, 3, 1, 3},   // limit reached
      {"Racket", 5, 6, 1, 7},   // Ultra holds seven
      {"Racket", 6, 1, 1, 1},   // Club: one copy
      {"Shoe", 1, 2, -1, 1},    // a negative amount takes copies away below the limit
      {"Ball", 0, -1, -1, 1},   // the unlimited grip is always one
      {"Ball", 0, 1, 5, 1},     //
      {"Ball", 0, 0, -1, 1},    //
      {"Ball", 1, 3, -1, 2},    // other grips count down
      {"Ball", 1, 50, 10, 60},  // and have no limit
      {"Ball", 3, 0, 10, 10},   //
      {"Chat", 7, -1, 3, 1},    // any chat becomes exactly one
      {"Chat", 2, 5, 1, 1},     //
      {"Chat", 4, 1, -1, 1},    //
      {"Move", 3, 4, 1, 5},     // Epic special: limit five
      {"Move", 3, 5, 1, 5},     //
      {"Ball", 2, 2147483647, 10, 2147483647},  // the count stays a 32-bit number
  };
  for (const Case& c : cases) {
    w.cloud.yourData.erase("Inventory");
    if (c.before >= 0) items.ChangeItemState(c.type, c.index, c.before, "Ownage");
    items.ObtainItem(c.type, c.index, c.amount, false);
    EXPECT_EQ(w.Ownage(c.type, c.index), c.after)
        << c.type << " " << c.index << " from " << c.before;
  }
}

TEST_F(ItemOwnershipTest, RarityGivesTheHighestLevelAndTheCopiesThatCount) {
  // Racket r has rarity r: Common and Club stop at level 0, the rest at rarity + 1.
  const int maxLevel[] = {0, 2, 3, 4, 5, 6, 0};
  for (int r = 0; r < 7; ++r) {
    EXPECT_EQ(items.GetItemMaxPotentialLevel("Racket", r), maxLevel[r]) << r;
    items.ChangeItemState("Racket", r, maxLevel[r], "Ownage");
    EXPECT_FALSE(items.IsItemMaxOwnageReached("Racket", r)) << r;
    items.ChangeItemState("Racket", r, maxLevel[r] + 1, "Ownage");
    EXPECT_TRUE(items.IsItemMaxOwnageReached("Racket", r)) << r;
  }
  // Grips never level and never fill up, whatever their rarity.
  for (int g = 0; g < 4; ++g) {
    items.ChangeItemState("Ball", g, 1000, "Ownage");
    EXPECT_EQ(items.GetItemMaxPotentialLevel("Ball", g), 0) << g;
    EXPECT_FALSE(items.IsItemMaxOwnageReached("Ball", g)) << g;
  }
}

TEST_F(ItemOwnershipTest, OwnershipByCopiesClubAndTheUnlimitedGrip) {
  struct Case {
    const char* type;
    int index;
    int32_t ownage;
    bool owned;
  };
  const Case cases[] = {
      {"Racket", 2, 0, false}, {"Racket", 2, 1, true}, {"Racket", 6, 0, true},  // club
      {"Ball", 0, 0, true},    {"Ball", 1, 0, false},  {"Ball", 1, 2, true},
      {"Ball", 2, 0, true},  // a club grip
      {"Chat", 3, 0, false},   {"Chat", 3, 1, true},   {"Foo", 0, 1, true},
  };
  for (const Case& c : cases) {
    items.ChangeItemState(c.type, c.index, c.ownage, "Ownage");
    EXPECT_EQ(items.IsItemOwned(c.type, c.index), c.owned) << c.type << " " << c.index;
  }
}

TEST_F(ItemOwnershipTest, OwningARarityLooksAtSpecialsSkinsRacketsAndTrainingsOnly) {
  EXPECT_FALSE(items.OwnsAnyFromRarity(2));
  items.ObtainItem("Shoe", 1, 1, false);  // rarity 2, but shoes do not count
  EXPECT_FALSE(items.OwnsAnyFromRarity(2));
  items.ObtainItem("Skin", 2, 1, false);
  EXPECT_TRUE(items.OwnsAnyFromRarity(2));
  EXPECT_FALSE(items.OwnsAnyFromRarity(3));
  items.ObtainItem("Training", 1, 1, false);
  EXPECT_TRUE(items.OwnsAnyFromRarity(3));
  EXPECT_TRUE(items.OwnsAnyFromRarity(6));  // the club racket is always owned
}

TEST_F(ItemOwnershipTest, AFirstCopyIsMarkedNewOnlyWhenAskedAndOnlyOnce) {
  NotiBalls& marks = *w.game.notiBalls;
  items.ObtainItem("Racket", 3, 1, true);
  items.ObtainItem("Racket", 3, 1, true);  // not the first copy
  items.ObtainItem("Skin", 2, 1, false);
  items.ObtainItem("Chat", 6, 1, true);
  EXPECT_EQ(marks.newItemsList, (std::vector<std::string>{"Racket_3", "Chat_6"}));
  EXPECT_EQ(marks.newRackets, 1);
  EXPECT_EQ(marks.newSkins, 0);
  EXPECT_EQ(marks.newChats, 1);
}

TEST_F(ItemOwnershipTest, TheStartingGrantGivesTheStarterItemsAndKeepsWhatIsThere) {
  items.ChangeItemState("Skin", 1, 6, "Ownage");  // more than an Uncommon can use
  items.ChangeItemState("Ball", 0, 0, "Ownage");
  Node* bar = w.game.world->CreateNode("TopBarAvatar");
  items.topBarAvatar = bar->AddComponent<Sprite>("");
  w.cloud.WriteSelected("Avatar", 1);
  items.GrantStartingItems();
  items.GrantStartingItems();  // every load runs it again
  struct Case {
    const char* type;
    int index;
    int32_t ownage;
  };
  const Case cases[] = {{"Ball", 0, 1},     {"Skin", 0, 1}, {"Skin", 1, 6},  {"Racket", 0, 1},
                        {"Training", 0, 1}, {"Move", 0, 1}, {"Shoe", 0, 1},  {"Chat", 0, 1},
                        {"Chat", 4, 1},     {"Chat", 5, 0}, {"Racket", 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(w.Ownage(c.type, c.index), c.ownage) << c.type << c.index;
  EXPECT_TRUE(w.game.notiBalls->newItemsList.empty());
  EXPECT_EQ(items.topBarAvatar->picture, "avatarChampion");
}

TEST_F(ItemOwnershipTest, WronglyShapedInventoryReadsAsZeroAndIsRebuiltOnWrite) {
  w.cloud.yourData["Inventory"] = 5;
  EXPECT_EQ(w.Ownage("Racket", 0), 0);
  items.ChangeItemState("Racket", 0, 1, "Ownage");
  EXPECT_EQ(w.Ownage("Racket", 0), 1);
  w.cloud.yourData["Inventory"] =
      DataMap{{"Racket", DataMap{{"Ownage", "lots"}, {"Upgrade", DataMap{{"2", "x"}}}}},
              {"Skin", DataMap{{"Ownage", DataMap{{"1", "3"}}}}}};
  EXPECT_EQ(w.Ownage("Racket", 0), 0);
  EXPECT_EQ(items.ReadItemSave("Racket", "Upgrade", 2), 0);
  EXPECT_EQ(w.Ownage("Skin", 1), 3);  // numeric text is a number
  items.ObtainItem("Racket", 1, 1, false);
  const DataValue stored = w.cloud.Read("Inventory");
  const DataMap* rackets = data::FindMap(*stored.AsMap(), "Racket");
  ASSERT_NE(rackets, nullptr);
  ASSERT_NE(data::FindMap(*rackets, "Ownage"), nullptr);
  EXPECT_EQ(data::Int32(*data::FindMap(*rackets, "Ownage"), "1"), 1);
  EXPECT_EQ(w.Ownage("Skin", 1), 3);  // other types untouched
}

TEST_F(ItemOwnershipTest, ItemFactsAndTheirFailures) {
  items.ChangeItemState("Racket", 1, 9, "Upgrade");
  items.ChangeItemState("Racket", 1, 2, "Ownage");
  struct Case {
    const char* type;
    int index;
    const char* wanted;
    DataValue answer;
  };
  const Case cases[] = {
      {"Racket", 1, "Rarity", 1},
      {"Racket", 1, "Level", 2},  // the stored level held to the highest reachable one
      {"Racket", 1, "Amount", 2},
      {"Racket", 1, "Name", "R1"},
      {"Racket", 1, "Thumbnail", "racket1"},
      {"Skin", 2, "Name", "Lefty"},  // skin names are the court's
      {"Skin", 2, "Thumbnail", "skin2"},
      {"Shoe", 1, "Thumbnail", ""},  // a list shorter than the names
      {"Chat", 3, "Rarity", 0},
      {"Chat", 3, "Name", ""},
      {"Avatar", 1, "Name", "Champion"},
      {"Avatar", 1, "Thumbnail", "avatarChampion"},
      {"Avatar", 1, "RequirementString", "GamesWon"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(items.GetItemInfo(c.type, c.index, c.wanted), c.answer)
        << c.type << " " << c.index << " " << c.wanted;
  }
  // A chat shows the shared empty picture.
  const UtilitiesManager* utilities = UtilitiesManager::instance;
  EXPECT_EQ(items.GetItemInfo("Chat", 3, "Thumbnail"),
            DataValue(utilities ? utilities->emptySprite : std::string()));
  struct Failure {
    const char* type;
    int index;
    const char* wanted;
  };
  const Failure failures[] = {
      {"Foo", 0, "Name"},    {"Racket", 0, "Colour"}, {"Racket", 0, "RequirementString"},
      {"Racket", 7, "Name"}, {"Avatar", -1, "Name"},  {"Chat", 8, "Name"}};
  for (const Failure& f : failures) {
    LogCapture log;
    EXPECT_TRUE(items.GetItemInfo(f.type, f.index, f.wanted).IsNull()) << f.type << f.wanted;
    const std::string line = std::string("Getting null for item type: ") + f.type +
                             ", index: " + std::to_string(f.index) + " wanting: " + f.wanted;
    EXPECT_EQ(log.lines(), std::vector<std::string>{line});
  }
}

TEST_F(ItemOwnershipTest, CountsOfEachType) {
  const std::pair<const char*, int> cases[] = {
      {"Racket", 7}, {"Skin", 4},   {"Shoe", 2}, {"Training", 2}, {"Ball", 4},
      {"Move", 17},  {"Avatar", 2}, {"Chat", 8}, {"Lineup", 4},   {"Foo", 0}};
  for (const auto& [type, count] : cases)
    EXPECT_EQ(items.GetItemCountWithType(type), count) << type;
}

TEST_F(ItemOwnershipTest, BaseStatsReadPositionByPosition) {
  using Stats = std::array<int, 4>;
  const std::pair<int, Stats> cases[] = {{0, {3, 0, 1, 2}}, {1, {4, 0, 0, 0}},  // unreadable
                                         {2, {0, 0, 0, 0}}, {3, {1, 2, 3, 4}},  // extra dropped
                                         {4, {0, 7, 0, 0}}, {5, {2, 0, 0, 0}},
                                         {9, {0, 0, 0, 0}}};  // no such racket
  for (const auto& [racket, stats] : cases) {
    EXPECT_EQ(items.GetBaseStats("Racket", racket), stats) << racket;
  }
  EXPECT_EQ(items.GetBaseStats("Avatar", 0), (Stats{0, 0, 0, 0}));
  const char* hints[] = {"Increases the speed of your shots", "Increases your maximum curve",
                         "Increases your movement speed", "Reach the ball from further away", ""};
  for (int stat = 0; stat < 5; ++stat) EXPECT_EQ(CollectionManager::StatHint(stat), hints[stat]);
  EXPECT_EQ(CollectionManager::StatHint(-1), "");
}
