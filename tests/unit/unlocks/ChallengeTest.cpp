// The per-match challenge counters and what they add to the statistics at the end of a match.
#include <gtest/gtest.h>

#include "ItemsWorld.h"
#include "economy/ChallengeManager.h"
#include "platform/phone/StandInAnalytics.h"

namespace {
class ChallengeTest : public ::testing::Test {
 protected:
  ChallengeTest() {
    challenges = w.game.world->CreateBehaviour<ChallengeManager>("Challenges",
                                                                 w.game.world->CreateNode("C"));
    challenges->analytics = &analytics;
  }
  int64_t Stat(std::string_view key) const {
    return w.game.data->GetStat(data::Find(w.cloud.yourData, "Stats"), key);
  }

  StandInAnalytics analytics;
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
    challenges->AddToThisGamesData("Shots", 9);  // left over from an earlier match
    challenges->ChallengesOnGameStart();
    for (const char* key : {"Shots", "Shots", "Curve", "Specials", "Points", "Serves"})
      challenges->AddToThisGamesData(key, 2);
    shots += 4;
    challenges->ReportProgressOnGameEnd(c.won ? "You" : "Opponent", true, 200, c.mode);
    EXPECT_EQ(Stat("GamesWon"), wins + c.wins) << c.mode << c.won;
    EXPECT_EQ(Stat("Winnings"), winnings + c.winnings) << c.mode << c.won;
    EXPECT_EQ(Stat("Shots"), shots);
  }
  EXPECT_EQ(Stat("Curve"), 6);
  EXPECT_EQ(Stat("Counters"), 0);
  const auto& events = analytics.events();
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[4].name + "|" + events[4].text + "|" + std::to_string(events[4].value),
            "TotalShots||4");
  EXPECT_EQ(events[5].name + "|" + events[5].text + "|" + std::to_string(events[5].value),
            "TotalSpecialMoves||2");
}
