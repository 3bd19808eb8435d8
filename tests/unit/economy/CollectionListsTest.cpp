// How an avatar's requirement reads, and the order of the item and avatar lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemsWorld.h"
#include "services/DataManager.h"

TEST(CollectionLists, AnAvatarsRequirementReadsAsASentence) {
  ItemsWorld w;
  w.halls->halls = std::vector<HallManager::Hall>(3);
  w.halls->halls[0].hallName = "Garage";
  w.halls->halls[2].hallName = "Rooftop";
  struct Case {
    const char* key;
    int32_t goal;
    int64_t steps;
    const char* text;
  };
  const Case cases[] = {
      {"GamesWon", 10, 3, "Win 3/10 games"},
      {"GamesWon", 10, 25, "Win 10/10 games"},  // progress stops at the goal
      {"GamesWon", 1, 0, "Win 0/1 games"},      // only three keys have a sentence for one
      {"Winnings", 250000, 12345, "Win 12 345/250K coins"},
      {"Flawless", 5, 2, "Win 2/5 games with a perfect score"},
      {"Flawless", 1, 0, "Win a game with a perfect score"},
      {"Tutorial", 1, 0, "Completed tutorial"},
      {"BestWinstreak", 5, 1, "Win 1/5 games in a row"},
      {"HallWins2", 20, 4, "Win 4/20 games in Rooftop"},
      {"HallWins", 20, 4, "Win 4/20 games in Garage"},
      {"HallWins9", 20, 4, "Win 4/20 games in Garage"},  // no such hall: the first
      {"TournamentsWon", 3, 0, "Win 0/3 tournaments"},
      {"Shots", 500, 120, "Make 120/500 shots"},
      {"Curve", 100, 7, "Make 7/100 curve shots"},
      {"Specials", 50, 9, "Use 9/50 specials"},
      {"Counters", 10, 2, "Counter 2/10 specials"},
      {"SuperCounters", 1, 0, "Counter a special with a special"},
      {"SuperCounters", 4, 1, "Counter 1/4 specials with a special"},
      {"RobotsHiscore", 40, 12, "Reach score 40 in Practise"},
      {"Jackpots", 1, 0, "Hit the jackpot in Targets"},
      {"Jackpots", 3, 1, "Hit the jackpot 1/3 times in Targets"},
      {"Completionist", 8, 2, "Unlock 2/8 avatars"},
      {"GamesPlayed", 25, 4, "Play 4/25 games"},
      {"GamesPlayed", 0, 0, "Yours from the start"},
      {"TrophyRecord", 500, 120, "Reach 120/500 trophies"},
      {"SomethingElse", 5, 1, ""},
  };
  for (const Case& c : cases) {
    w.items.avatars = {{"A", c.key, c.goal, "a", Color::White()}};
    EXPECT_EQ(w.items.GetAvatarReadableText(0, c.steps), c.text) << c.key << " " << c.goal;
  }
  EXPECT_EQ(w.items.GetAvatarReadableText(1, 0), "");  // no such avatar
}

TEST(CollectionLists, SelectionListsPutOwnedItemsFirstThenRarityThenIndex) {
  ItemsWorld w;
  w.cloud.Loaded(true);
  // Rackets have rarity = index; racket 6 is a club item, owned by everyone.
  struct Case {
    std::vector<int> owned;
    std::vector<int> shown;
    std::vector<int> order;
  };
  const Case cases[] = {
      {{}, {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}},
      {{0}, {0, 5}, {0, 5}},  // a common item owned comes before an ultra one that is not
      {{1, 3}, {0, 1, 2, 3, 6}, {6, 3, 1, 2, 0}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    w.cloud.Write(DataManager::inventoryKey, DataMap{});
    for (int index : c.owned) w.items.ObtainItem("Racket", index, 1, false);
    EXPECT_EQ(w.items.SortItemSelectionList("Racket", c.shown), c.order);
  }
  // Skins 0 and 1 are given to everyone; among equal rarities the lower index comes first.
  w.items.GrantStartingItems();
  EXPECT_EQ(w.items.SortItemSelectionList("Skin", {3, 2, 1, 0}), (std::vector<int>{1, 0, 3, 2}));
  EXPECT_EQ(w.items.SortItemSelectionList("Lineup", {2, 0, 1}), (std::vector<int>{2, 0, 1}));
}

TEST(CollectionLists, TheAvatarListPutsUnlockedAvatarsFirst) {
  ItemsWorld w;
  w.cloud.Loaded(true);
  w.items.avatars = {{"A", "GamesWon", 5, "a", Color::White()},
                     {"B", "GamesWon", 0, "b", Color::White()},
                     {"C", "Shots", 10, "c", Color::White()},
                     {"D", "GamesWon", 2, "d", Color::White()}};
  EXPECT_EQ(w.items.SortCollection("Avatar"), (std::vector<int>{1, 0, 2, 3}));
  DataManager::instance->SetStats("GamesWon", 3, true);
  EXPECT_EQ(w.items.SortCollection("Avatar"), (std::vector<int>{1, 3, 0, 2}));
  DataManager::instance->SetStats("Shots", 10, true);
  EXPECT_EQ(w.items.SortCollection("Avatar"), (std::vector<int>{1, 2, 3, 0}));
  // Other lists keep their index order.
  EXPECT_EQ(w.items.SortCollection("Racket"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}
