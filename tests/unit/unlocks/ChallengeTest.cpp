// The per-match challenge counters and what they add to the statistics at the end of a match.
#include <gtest/gtest.h>

#include "ItemsWorld.h"
#include "common/Words.h"
#include "economy/ChallengeManager.h"

namespace {
// The fixture adds a ChallengeManager to the game of an ItemsWorld, and Stat reads the saved
// statistics back. The test plays three matches on that one manager, each in the order start,
// count, report. Statistics carry over between matches while the match counters start afresh, so
// wins and winnings are compared with values read just before each match.
class ChallengeTest : public ::testing::Test {
 protected:
  ChallengeTest() {
    challenges = w.game.world->CreateBehaviour<ChallengeManager>(
        "Challenges", w.game.world->CreateNode("C"), w.game.ports);
  }
  int64_t Stat(std::string_view key) const {
    return w.game.data->GetStat(data::Find(w.cloud.yourData, "Stats"), key);
  }

  ItemsWorld w;
  ChallengeManager* challenges = nullptr;
};
}  // namespace

TEST_F(ChallengeTest, CountersGoIntoTheStatisticsAndOnlyAWonNormalMatchCountsAWin) {
  struct Case {
    bool won;
    const char* mode;
    int64_t wins, winnings;
  };
  const Case cases[] = {
      {false, "Normal", 0, 0}, {true, "Tournament", 0, 0}, {true, "Normal", 1, 200}};
  int64_t shots = 0;
  for (const Case& c : cases) {
    const int64_t wins = Stat("GamesWon"), winnings = Stat("Winnings");
    // The start of the match has to clear these 9, or Shots would grow by 13 instead of 4.
    challenges->AddToThisGamesData("Shots", 9);  // left over from an earlier match
    challenges->ChallengesOnGameStart();
    // The court counts through its interface.
    MatchCounters& counters = *challenges;
    // "Shots" is listed twice to show that calls add up: 2 + 2 = 4 a match.
    for (const char* key : {"Shots", "Shots", "Curve", "Specials", "Points", "Serves"})
      counters.AddToThisGamesData(key, 2);
    shots += 4;
    challenges->ReportProgressOnGameEnd(c.won ? words::kYou : words::kOpponent, true, 200, c.mode);
    EXPECT_EQ(Stat("GamesWon"), wins + c.wins) << c.mode << c.won;
    EXPECT_EQ(Stat("Winnings"), winnings + c.winnings) << c.mode << c.won;
    EXPECT_EQ(Stat("Shots"), shots);
  }
  EXPECT_EQ(Stat("Curve"), 6);
  EXPECT_EQ(Stat("Counters"), 0);
  const auto& events = w.game.analytics.events;
  // Two events for each of the three matches. The last pair holds that match's own 4 and 2, not
  // the running totals of 12 and 6.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[4], "TotalShots||4");
  EXPECT_EQ(events[5], "TotalSpecialMoves||2");
}
