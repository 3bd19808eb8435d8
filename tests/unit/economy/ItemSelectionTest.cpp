// Selecting items, quick messages and avatars, using up and buying grips, the stored lineups and
// the bot's items.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "EmitCounter.h"
#include "ItemsWorld.h"
#include "common/Log.h"
#include "platform/engine/Sprite.h"

namespace {
class ItemSelectionTest : public ::testing::Test {
 protected:
  ItemsWorld w;
  CollectionManager& items = w.items;
  LineupManager& lineups = *w.game.lineups;
  EmitCounter collectionRedraws{items.collectionChanged};
  EmitCounter lobbyRedraws{items.lobbyButtonsChanged};
  EmitCounter chatListRedraws{items.chatsChanged};

  // The stored entry of a lineup, or null.
  DataValue Stored(int lineup, std::string_view entry) const {
    const DataMap* all = data::FindMap(w.cloud.yourData, "LineUps");
    const DataMap* one = all ? data::FindMap(*all, "Lineup" + std::to_string(lineup)) : nullptr;
    const DataValue* value = one ? data::Find(*one, entry) : nullptr;
    return value ? *value : DataValue();
  }
};
}  // namespace

TEST_F(ItemSelectionTest, WithNothingStoredChatSlotsHoldTheirOwnNumberAndTheRestZero) {
  const std::pair<const char*, int> cases[] = {
      {"Chat0", 0},  {"Chat1", 1},  {"Chat2", 2}, {"Chat3", 3},    {"Chat4", 4},
      {"Racket", 0}, {"Skin", 0},   {"Shoe", 0},  {"Training", 0}, {"Move", 0},
      {"Ball", 0},   {"Avatar", 0}, {"Chat5", 0}, {"Lineup", 0},   {"Foo", 0}};
  for (const auto& [type, index] : cases)
    EXPECT_EQ(items.GetSelectedItemIndex(type), index) << type;
}

TEST_F(ItemSelectionTest, OnlyOwnedItemsAreSelectedButTheLobbyButtonsAlwaysRedraw) {
  struct Case {
    const char* type;
    int index;
    int32_t ownage;
    int selectedAfter;
    bool collectionRedrawn;
  };
  const Case cases[] = {
      {"Racket", 2, 0, 0, false}, {"Racket", 2, 1, 2, true},    {"Skin", 3, 1, 3, true},
      {"Shoe", 1, 1, 1, true},    {"Training", 1, 0, 0, false}, {"Training", 1, 1, 1, true},
      {"Move", 5, 0, 0, false},   {"Move", 5, 1, 5, true},      {"Ball", 1, 0, 0, false},
      {"Ball", 1, 1, 1, true},    {"Ball", 2, 0, 0, true},  // a club grip is owned, but with none
                                                            // left grip 0 is selected
  };
  for (const Case& c : cases) {
    w.cloud.yourData.clear();
    w.cloud.WriteSelected("Ball", 3);  // so that selecting grip 0 is a change
    items.ChangeItemState(c.type, c.index, c.ownage, "Ownage");
    const int before = items.GetSelectedItemIndex(c.type);
    const int collection = collectionRedraws.count;
    const int lobby = lobbyRedraws.count;
    items.SelectItem(c.type, c.index);
    const int expected = c.collectionRedrawn ? c.selectedAfter : before;
    EXPECT_EQ(items.GetSelectedItemIndex(c.type), expected) << c.type << " " << c.index;
    EXPECT_EQ(lobbyRedraws.count, lobby + 1) << c.type;
    EXPECT_EQ(collectionRedraws.count, collection + (c.collectionRedrawn ? 1 : 0)) << c.type;
  }
  // Selecting what is already selected does nothing at all.
  const int lobby = lobbyRedraws.count;
  items.SelectItem("Ball", 0);
  EXPECT_EQ(lobbyRedraws.count, lobby);
}

TEST_F(ItemSelectionTest, ASelectedSpecialGoesToTheCourtAndTheOpponent) {
  items.SelectItem("Move", 6);  // not owned: nothing leaves the collection
  EXPECT_EQ(w.game.court.selectedMove, -1);
  EXPECT_EQ(w.game.flow.lineUpsShared, 0);
  items.ObtainItem("Move", 6, 1, false);
  items.SelectItem("Move", 6);
  EXPECT_EQ(w.game.court.selectedMove, 6);
  EXPECT_EQ(w.game.flow.lineUpsShared, 1);
  items.ObtainItem("Racket", 2, 1, false);
  items.SelectItem("Racket", 2);  // a lineup item is shared with the lineup, not on its own
  EXPECT_EQ(w.game.flow.lineUpsShared, 1);
}

TEST_F(ItemSelectionTest, LineupItemsGoIntoTheCurrentLineup) {
  items.ObtainItem("Racket", 3, 1, false);
  items.ObtainItem("Skin", 2, 1, false);
  w.cloud.WriteSelected("Lineup", 2);
  items.SelectItem("Racket", 3);
  items.SelectItem("Skin", 2);
  EXPECT_EQ(Stored(2, "Racket"), DataValue(3));
  EXPECT_EQ(Stored(2, "Skin"), DataValue(2));
  EXPECT_TRUE(Stored(0, "Racket").IsNull());
  EXPECT_EQ(items.GetSelectedItemIndex("Racket"), 3);
  w.cloud.WriteSelected("Lineup", 0);  // another lineup, its own items
  EXPECT_EQ(items.GetSelectedItemIndex("Racket"), 0);
}

TEST_F(ItemSelectionTest, AnAvatarNeedsNoOwnershipAndDressesTheTopBarAndProfile) {
  Node* node = w.game.world->CreateNode("TopBarAvatar");
  items.topBarAvatar = node->AddComponent<Sprite>("");
  items.SelectItem("Avatar", 1);
  EXPECT_EQ(items.GetSelectedItemIndex("Avatar"), 1);
  EXPECT_EQ(items.topBarAvatar->picture, "avatarChampion");
  EXPECT_EQ(items.profileColor, Color::FromBytes(200, 0, 0));
  items.SelectItem("Avatar", 5);  // past the list: nothing to show, nothing changes
  EXPECT_EQ(items.GetSelectedItemIndex("Avatar"), 1);
  EXPECT_EQ(items.topBarAvatar->picture, "avatarChampion");
  // The top bar follows the stored selection when the data loads.
  items.topBarAvatar->picture.clear();
  items.UpdateTopAvatar();
  EXPECT_EQ(items.topBarAvatar->picture, "avatarChampion");
}

TEST_F(ItemSelectionTest, AvatarsUnlockByTheirStatistic) {
  struct Case {
    DataValue gamesWon;
    bool champion;
  };
  const Case cases[] = {{DataValue(), false}, {9, false}, {10, true}, {"25", true}};
  for (const Case& c : cases) {
    w.cloud.yourData.erase("Stats");
    if (!c.gamesWon.IsNull()) w.cloud.yourData["Stats"] = DataMap{{"GamesWon", c.gamesWon}};
    EXPECT_TRUE(items.IsAvatarUnlocked(0));
    EXPECT_EQ(items.IsAvatarUnlocked(1), c.champion) << c.gamesWon.ToText();
  }
  EXPECT_FALSE(items.IsAvatarUnlocked(2));
}

TEST_F(ItemSelectionTest, AQuickMessageGoesIntoItsSlot) {
  items.SelectChat(7, 2);
  EXPECT_EQ(items.GetSelectedItemIndex("Chat2"), 7);
  EXPECT_EQ(items.GetSelectedItemIndex("Chat1"), 1);
  EXPECT_EQ(chatListRedraws.count, 1);
}

TEST_F(ItemSelectionTest, LostMatchesUseUpTheSelectedGripThenFallBackToTheUnlimitedOne) {
  items.ObtainItem("Ball", 1, 2, false);
  items.SelectItem("Ball", 1);
  EXPECT_EQ(items.GetBallVisualAmount(1), "x2");
  EXPECT_EQ(items.GetBallVisualAmount(0), "<sprite=2>");
  items.ConsumeBall();
  EXPECT_EQ(w.Ownage("Ball", 1), 1);
  EXPECT_EQ(items.GetSelectedItemIndex("Ball"), 1);
  items.ConsumeBall();
  EXPECT_EQ(w.Ownage("Ball", 1), 0);
  EXPECT_EQ(items.GetSelectedItemIndex("Ball"), 0);
  EXPECT_EQ(items.GetBallVisualAmount(1), "x0");
  const int lobby = lobbyRedraws.count;
  items.ConsumeBall();  // the unlimited grip is never used up
  EXPECT_EQ(w.Ownage("Ball", 0), 0);
  EXPECT_EQ(lobbyRedraws.count, lobby + 1);
}

TEST_F(ItemSelectionTest, BuyingGripsSpendsCashOnlyForOwnedPricedGrips) {
  struct Case {
    int grip;
    int32_t owned;
    int32_t cash;
    bool bought;
    int32_t gripsAfter;
    int32_t cashAfter;
  };
  const Case cases[] = {
      {1, 2, 30, true, 12, 25},  // price 5
      {1, 2, 4, false, 2, 4},    // cannot afford it
      {1, 0, 30, false, 0, 30},  // not owned
      {0, 1, 30, false, 1, 30},  // the unlimited grip is not sold
      {3, 1, 30, false, 1, 30},  // no price
  };
  for (const Case& c : cases) {
    w.cloud.yourData.clear();
    w.cloud.Write("cash", c.cash);
    items.LoadAmounts();  // the cash counter starts from the stored cash
    items.ChangeItemState("Ball", c.grip, c.owned, "Ownage");
    EXPECT_EQ(items.BuyBall(c.grip), c.bought) << c.grip << " " << c.cash;
    EXPECT_EQ(w.Ownage("Ball", c.grip), c.gripsAfter) << c.grip;
    EXPECT_EQ(w.cloud.ReadAmount("cash"), c.cashAfter) << c.grip;
  }
}

TEST_F(ItemSelectionTest, PopUpsTellWhereToFindGripsAndUpgrades) {
  items.RanOutOfBalls();
  EXPECT_EQ(w.game.flow.lastPopUp(), "Win games to find more balls!");
  items.UpgradeLocked();
  EXPECT_EQ(w.game.flow.lastPopUp(), "Win games to find new upgrades!");
}

TEST_F(ItemSelectionTest, LineupsReadWithDefaultsAndWriteIntoTheCurrentOne) {
  std::vector<std::pair<Log::Level, std::string>> logged;
  Log::SetSink([&](Log::Level level, std::string_view line) { logged.emplace_back(level, line); });
  w.cloud.yourData["LineUps"] =
      DataMap{{"Lineup1", DataMap{{"Racket", 3}, {"Name", "Attack"}, {"Skin", "x"}, {"Foo", 7}}},
              {"Lineup2", DataMap{{"Name", 12}}},
              {"Lineup3", "broken"}};
  struct Case {
    const char* info;
    int lineup;
    const char* text;
  };
  const Case cases[] = {{"Racket", 1, "3"}, {"Name", 1, "Attack"},   {"Skin", 1, "0"},
                        {"Shoe", 1, "0"},   {"Foo", 1, "7"},         {"Name", 2, "Lineup 3"},
                        {"Racket", 3, "0"}, {"Name", 0, "Lineup 1"}, {"Training", 9, "0"}};
  for (const Case& c : cases) EXPECT_EQ(lineups.ReadLineup(c.info, c.lineup), c.text) << c.info;
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(lineups.ReadLineup("Bar", 1), "0");
  Log::SetSink({});
  const std::vector<std::pair<Log::Level, std::string>> expected = {
      {Log::Level::Info, "********* UNEXPECTED INFO TYPE"},
      {Log::Level::Error, "********* UNEXPECTED INFO TYPE"}};
  EXPECT_EQ(logged, expected);

  w.cloud.WriteSelected("Lineup", 3);  // a wrongly shaped lineup is rebuilt
  lineups.WriteLineup("Shoe", 1, "");
  lineups.WriteLineup("Name", 0, "Defence");
  EXPECT_EQ(lineups.ReadLineup("Shoe", 3), "1");
  EXPECT_EQ(lineups.ReadLineup("Name", 3), "Defence");
  EXPECT_EQ(lineups.ReadLineup("Racket", 1), "3");  // others untouched
  w.cloud.yourData["LineUps"] = 4;
  lineups.WriteLineup("Racket", 2, "");
  EXPECT_EQ(lineups.ReadLineup("Racket", 3), "2");
}

TEST_F(ItemSelectionTest, TheBotNeverPlaysSpecialsOneAndEightAndDrawsNearItsHallRarity) {
  w.halls->halls.clear();  // no hall: H is 0
  std::map<int, int> moves;
  for (int i = 0; i < 600; ++i) ++moves[items.GetItemForBot("Move")];
  EXPECT_EQ(moves.count(1), 0u);
  EXPECT_EQ(moves.count(8), 0u);
  // Targets 0 and 1 (H + 1 and below): every such move but 1 and 8 is met.
  for (int m : {0, 4, 5, 9, 12, 13, 16}) EXPECT_GT(moves[m], 0) << m;
  for (const auto& [m, n] : moves) EXPECT_LE(m % 4, 1) << m;

  // Two rackets, the first Uncommon, the second Common. With H = 0, r < 75 draws rarity 0
  // (below 30 the target H - 1 counts as 0, rather than finding nothing and giving racket 0).
  const ItemCatalogue::TypeLists allRackets = items.catalogue.rackets;
  items.catalogue.rackets = {{"Uncommon", "Common"}, {}, {}, {}, {1, 0}};
  int common = 0;
  for (int i = 0; i < 1000; ++i) {
    const int racket = items.GetItemForBot("Racket");
    ASSERT_TRUE(racket == 0 || racket == 1) << racket;
    common += racket == 1;
  }
  EXPECT_GT(common, 700);
  EXPECT_LT(common, 800);
  items.catalogue.rackets = allRackets;  // racket r has rarity r again

  // Trophies open halls up to rarity 3: the bot draws rarities 2, 3 and 4.
  w.halls->halls = std::vector<HallManager::Hall>(3);
  w.halls->halls[1].hallRarity = 3;
  w.halls->halls[1].unlockReq = 300;
  w.halls->halls[2].hallRarity = 5;
  w.halls->halls[2].unlockReq = 2000;
  w.game.flow.opponentTrophyMax = 500;
  std::set<int> rackets;
  for (int i = 0; i < 300; ++i) rackets.insert(items.GetItemForBot("Racket"));
  EXPECT_EQ(rackets, (std::set<int>{2, 3, 4}));
  std::set<int> skins;  // skins of rarity 2 and 3 only: the target 4 finds none and gives 0
  for (int i = 0; i < 300; ++i) skins.insert(items.GetItemForBot("Skin"));
  EXPECT_EQ(skins, (std::set<int>{0, 2, 3}));
}
