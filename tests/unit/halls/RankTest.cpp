/*
 * Runs a RankManager over small hand-made rank and hall tables to check how a trophy count maps to
 * a rank and how a match result becomes a clamped, stored trophy change. The match tests build a
 * new HallsWorld for each case, fill its tables first, then store the trophies and only then
 * report the match. The last test needs no managers: it loads the shipped catalogue from disk,
 * then gives the loader text it must refuse.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "HallsWorld.h"
#include "economy/HallCatalogue.h"
#include "game/CurveLibrary.h"

namespace {
// Ranks that differ only in their trophy requirement. The tests pass the requirements in ascending
// order, the order the shipped table is held to below.
std::vector<RankManager::Rank> Ranks(std::initializer_list<int32_t> reqs) {
  std::vector<RankManager::Rank> out;
  for (int32_t req : reqs) out.push_back({"Rank", Color::White(), req, "", 0, 0});
  return out;
}
}  // namespace

TEST(RankTest, RankFloorAndProgressOfATrophyCount) {
  HallsWorld w;
  w.ranks.ranks = Ranks({0, 100, 200});
  struct Case {
    int32_t trophies;
    int rank;
    float progress;
  };
  // Progress is the share of the way from this rank's requirement to the next: 150 gives (150 -
  // 100) / (200 - 100) = 0.5. The last rank has no next one, so it reads as full.
  for (Case c : {Case{0, 0, 0.0f}, Case{50, 0, 0.5f}, Case{99, 0, 0.99f}, Case{100, 1, 0.0f},
                 Case{150, 1, 0.5f}, Case{200, 2, 1.0f}, Case{5000, 2, 1.0f}}) {
    EXPECT_EQ(w.ranks.GetRankWithTrophies(c.trophies), c.rank) << c.trophies;
    EXPECT_FLOAT_EQ(w.ranks.GetRankProgressOnWithTrophies(c.trophies), c.progress) << c.trophies;
  }
  EXPECT_EQ(w.ranks.GetRankFloor(1), 100);
  EXPECT_EQ(w.ranks.GetRankFloor(2), 200);
  EXPECT_EQ(w.ranks.GetRankFloor(3), 0);  // outside the table

  // Below the first rank's requirement (a table not starting at 0) the first rank applies.
  w.ranks.ranks = Ranks({10, 100});
  EXPECT_EQ(w.ranks.GetRankWithTrophies(5), 0);
  // The plain formula would give (5 - 10) / (100 - 10), a negative share.
  EXPECT_GE(w.ranks.GetRankProgressOnWithTrophies(5), 0.0f);
}

TEST(RankTest, TrophiesAfterAMatchRespectTheLimitAndTheRankFloor) {
  struct Case {
    int32_t trophies;
    bool win;
    int32_t limit;
    int32_t loss;  // the hall's trophyLoss; its absolute value is used
    int32_t change;
  };
  // A loss takes the smaller of the hall's loss and the distance to the rank floor: 210 is 10
  // above 200, so 10 of the 30 go. A win gives at most what is left below the limit: 400 - 380 =
  // 20.
  for (Case c : {
           Case{110, false, 400, 30, -10},  // stops at the floor of rank 1 (100)
           Case{100, false, 400, 30, 0},    // at the floor: nothing taken
           Case{150, false, 400, 30, -30}, Case{150, false, 400, -30, -30},
           Case{20, false, 400, 30, -20},  // rank 0's floor is 0
           Case{210, false, 400, 30, -10}, Case{300, true, 400, 30, 30},
           Case{380, true, 400, 30, 20},  // up to the limit only
           Case{400, true, 400, 30, 0},   // at the limit a win gives nothing
           Case{450, true, 400, 30, 0},   // above it too, and keeps what the player has
           Case{50, true, 0, 30, 0},      // limit 0: wins here never give
       }) {
    HallsWorld w;
    w.ranks.ranks = Ranks({0, 100, 200});
    w.SetHalls({0});
    w.halls.halls[0].trophyLimit = c.limit;
    w.halls.halls[0].trophyLoss = c.loss;
    w.SetTrophies(c.trophies);
    w.SetRecord(c.trophies);
    // Asked before the match is handled, because the answer depends on the stored count: after 110
    // drops to 100 the predicted loss would be 0.
    const int32_t predicted =
        c.win ? w.ranks.GetTrophyWinAmountForHall(0) : w.ranks.GetTrophyLossAmountForHall(0);
    EXPECT_EQ(predicted, c.change) << c.trophies << (c.win ? " win" : " loss");
    EXPECT_EQ(w.ranks.HandleRankAfterGame(0, c.win, false), c.change) << c.trophies;
    EXPECT_EQ(w.Trophies(), c.trophies + c.change) << c.trophies;
  }
}

TEST(RankTest, APrivateMatchOrAnUnknownHallLeavesTrophiesUnchanged) {
  for (bool win : {true, false}) {
    HallsWorld w;
    w.ranks.ranks = Ranks({0, 100, 200});
    w.SetHalls({0});
    w.SetTrophies(150);
    // At 150 trophies an ordinary match here would move the count by 30 either way, so the zero
    // comes from the private flag, and below from index 5 in a table of one hall.
    EXPECT_EQ(w.ranks.HandleRankAfterGame(0, win, true), 0);
    EXPECT_EQ(w.ranks.HandleRankAfterGame(5, win, false), 0);
    EXPECT_EQ(w.Trophies(), 150);
  }
}

TEST(RankTest, ShippedHallDataIsReadAndAMalformedFileKeepsTheTables) {
  HallCatalogue shipped;
  std::string error;
  ASSERT_TRUE(shipped.LoadFile(CurveLibrary::AssetsFolder() + "/catalogue/halls.json", &error))
      << error;
  ASSERT_GE(shipped.halls.size(), 2u);
  ASSERT_FALSE(shipped.ranks.empty());
  EXPECT_EQ(shipped.ranks.front().trophyReq, 0);
  EXPECT_EQ(shipped.halls.front().ballSpeed, 0);
  EXPECT_EQ(shipped.halls.front().unlockReq, 0);
  // Strictly ascending: two equal requirements would leave a span of zero to measure progress
  // over.
  for (size_t i = 1; i < shipped.ranks.size(); ++i)
    EXPECT_LT(shipped.ranks[i - 1].trophyReq, shipped.ranks[i].trophyReq);
  // Every hall's location picture places the globe.
  const std::vector<std::string> locations = shipped.Pictures("hallLocationTextSprites");
  ASSERT_EQ(locations.size(), shipped.halls.size());
  for (const std::string& picture : locations)
    EXPECT_TRUE(HallManager::GlobePlacement(picture, nullptr, nullptr)) << picture;

  const std::string path = ::testing::TempDir() + "/halls_malformed.json";
  // Wrong element types, a root that is not an object, and text cut off midway.
  for (const char* text : {"{\"halls\": [1, 2], \"ranks\": [{}]}", "[1, 2]", "{\"halls\": ["}) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(path) << text;
    HallCatalogue catalogue;
    // A new catalogue already holds halls, and a failed load must not drop or add to them.
    const size_t builtIn = catalogue.halls.size();
    EXPECT_FALSE(catalogue.LoadFile(path, &error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(catalogue.halls.size(), builtIn);
  }
  HallCatalogue missing;
  EXPECT_FALSE(missing.LoadFile(path + ".none", &error));
}
