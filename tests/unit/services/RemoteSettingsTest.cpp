// What the game derives from the remote settings without a server: the weekly date key, the
// halls' fees and the invented record of a bot opponent.
#include <gtest/gtest.h>

#include "StoreWorld.h"
#include "common/Ticks.h"

namespace {

int64_t Day(int year, int month, int day) {
  return Ticks::FromCivil(CivilTime{year, month, day, 12, 0, 0, 0});
}

}  // namespace

TEST(RemoteSettings, TheWeekKeyCountsSevenDayStepsFromTheYearsFourthDay) {
  struct Case {
    int64_t ticks;
    const char* key;
  };
  const Case cases[] = {
      {Day(2027, 1, 2), "202700"},   {Day(2027, 1, 3), "202700"},  {Day(2027, 1, 4), "202701"},
      {Day(2027, 1, 10), "202701"},  {Day(2027, 1, 11), "202702"}, {Day(2027, 3, 11), "202710"},
      {Day(2028, 12, 31), "202852"},  // day 366 of a leap year
  };
  for (const Case& c : cases) EXPECT_EQ(CloudManager::DateKeyOf(c.ticks), c.key) << c.key;
  // Last week's key on 5 January is that of 29 December of the year before.
  EXPECT_EQ(CloudManager::DateKeyOf(Day(2027, 1, 5) - 7 * Ticks::kPerDay), "202652");
}

TEST(RemoteSettings, FeesOfferOnlyHallsWithAPriceAndBotsGetABelievableRecord) {
  StoreWorld game;
  ASSERT_GE(game.halls->halls.size(), 3u);
  game.data->SetEntryFees(DataList{0, 20, "50"});
  EXPECT_EQ(game.data->GetEntryFee(0), 0);
  EXPECT_EQ(game.data->GetEntryFee(2), 50);
  EXPECT_EQ(game.data->GetEntryFee(5), 0);
  EXPECT_EQ(game.data->GetOnlineHallCount(), 2);

  for (int round = 0; round < 50; ++round) {
    DataMap stats = game.data->GetFakeStatsForBot(5);
    const int32_t games = data::Int32(stats, "GamesPlayed");
    const int32_t wins = data::Int32(stats, "GamesWon");
    EXPECT_GE(games, 5);
    EXPECT_LE(games, 11);
    EXPECT_EQ(data::Int32(stats, "TrophyRecord"), 5);
    EXPECT_LE(wins, games);
    if (wins < 5) {
      EXPECT_EQ(data::Int32(stats, "SuperCounters"), 0);
      EXPECT_EQ(data::Int32(stats, "Flawless"), 0);
    }
    // Only the first hall is open at 5 trophies: its wins pay its fee (0 here).
    EXPECT_EQ(data::Find(stats, "HallWins1"), nullptr);
    EXPECT_EQ(data::Int32(stats, "Winnings"), 0);
  }
  DataMap veteran = game.data->GetFakeStatsForBot(900);
  EXPECT_GE(data::Int32(veteran, "GamesPlayed"), 900);
  EXPECT_LE(data::Int32(veteran, "BestWinstreak"), data::Int32(veteran, "GamesWon"));
  EXPECT_GT(data::Int32(veteran, "Winnings"), 0);  // wins in halls 1 and 2 pay 20 and 50
}

TEST(RemoteSettings, TheCourtReadsDecimalSettingsWithItsFallbacks) {
  StoreWorld game;
  const RemoteNumbers& numbers = *game.cloud;
  game.cloud->settings = DataMap{{"botEaser", 0.2}, {"botSpecEaser", "0.5"}, {"botsForce", "x"}};
  EXPECT_DOUBLE_EQ(numbers.RemoteSettingNumber("botEaser", 0.05), 0.05);  // not fetched yet
  game.cloud->foundSettings = true;
  EXPECT_DOUBLE_EQ(numbers.RemoteSettingNumber("botEaser", 0.05), 0.2);
  EXPECT_DOUBLE_EQ(numbers.RemoteSettingNumber("botSpecEaser", 0.05), 0.5);
  EXPECT_DOUBLE_EQ(numbers.RemoteSettingNumber("botsForce", 1.5), 1.5);  // not a number
  EXPECT_DOUBLE_EQ(numbers.RemoteSettingNumber("absent", 3.0), 3.0);
}
