// The minigames' flow on a signed-in player: the daily free Targets attempt across the day
// boundary on the test clock, what a Targets attempt pays (its prize table, free or paid, and
// the jackpot's count-up on the results card), and the bag hunt's end when its time is out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "FlowWorld.h"
#include "common/Court.h"
#include "common/Ticks.h"
#include "common/Words.h"
#include "game/UtilitiesManager.h"
#include "match/BagHuntBag.h"
#include "match/MinigameCourt.h"
#include "services/TimersManager.h"

namespace {
// A flow world with the game's clocks, on a test clock in UTC that starts 30 s before midnight.
class MinigameFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    Ticks::SetClockForTests([this] { return Ticks::ToSystemUtc(now); });
  }
  void TearDown() override { Ticks::SetClockForTests({}); }
  // Builds the world: a player with that many games, the timers loaded and checked once.
  void Build(int gamesPlayed, bool withMatch = false) {
    now = Ticks::FromCivil(CivilTime{2027, 3, 10, 23, 59, 30, 0});
    FlowWorld::Options options;
    options.withMatch = withMatch;
    w = std::make_unique<FlowWorld>(options);
    timers = w->world->CreateBehaviour<TimersManager>("Timers", nullptr, w->ports);
    timers->Subscribe(*w->cloud);
    w->cloud->loadedData = true;
    w->data->SetStats(DataManager::statsTotalGamesKey, gamesPlayed, false);
    w->Frames(1);
    timers->SubLoaded();
    timers->TimersUpdateLoop();
  }
  int64_t FreeTargets() const { return timers->GetMiscTimerInfo("FreeTargets", "Amount"); }
  int Coins() const { return w->collection->RequestAmount(words::kAmountCurrency); }

  int64_t now = 0;
  std::unique_ptr<FlowWorld> w;
  TimersManager* timers = nullptr;
};
}  // namespace

TEST_F(MinigameFlowTest, TheFreeTargetsAttemptComesOnceADayFromTheSeventhGame) {
  for (int games : {6, 7}) {
    Build(games);
    GameManager& game = *w->game;
    const bool eligible = games >= 7;
    const std::string label = std::to_string(games) + " games";
    EXPECT_EQ(FreeTargets(), 1) << label;
    for (int day = 0; day < 2; ++day) {
      game.CheckForDailyMinigame();
      EXPECT_EQ(game.setup().freeMinigame, eligible) << label << " day " << day;
      EXPECT_EQ(game.minigames().cardShown, eligible) << label;
      EXPECT_EQ(FreeTargets(), eligible ? 0 : 1) << label;
      if (eligible) {
        EXPECT_EQ(game.minigames().selectedMinigameMode, "Targets");
        EXPECT_TRUE(game.minigames().freeHolderShown);
        EXPECT_FALSE(game.minigames().priceHolderShown);
        EXPECT_EQ(game.minigames().targetsWinUpToText, UtilitiesManager::HandleBigNumbers(1000, 1));
      }
      game.LeaveFromMinigame();
      w->Seconds(1.2);
      // The same day: used up, the next sign-in offers nothing.
      game.CheckForDailyMinigame();
      EXPECT_FALSE(game.setup().freeMinigame) << label;
      EXPECT_FALSE(game.minigames().cardShown) << label;
      // Past midnight the check refills it.
      now += 31 * Ticks::kPerSecond;
      timers->TimersUpdateLoop();
      EXPECT_EQ(FreeTargets(), 1) << label;
      now += (24 * 3600 - 31) * Ticks::kPerSecond;  // to 30 s before the next midnight
    }
  }
}

TEST_F(MinigameFlowTest, ATargetsAttemptPaysItsPrizeFreeOrPaid) {
  struct Case {
    bool free;
    int hits;
    int coins;
  } cases[] = {
      {false, 5, 5000}, {true, 5, 1000}, {false, 3, 250},  {true, 3, 150},
      {false, 1, 50},   {true, 1, 50},   {false, 4, 1000}, {true, 2, 100},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.hits) + (c.free ? " free" : " paid");
    Build(10, true);
    GameManager& game = *w->game;
    w->collection->ModifyAmount(words::kAmountSpecialCurrency, 10);
    const int cash = w->collection->RequestAmount(words::kAmountSpecialCurrency);
    if (c.free) {
      game.CheckForDailyMinigame();
    } else {
      game.MoveToMinigame(words::kModeTargets);
    }
    w->Seconds(1.2);
    game.StartMinigame();
    w->Seconds(1.5);
    ASSERT_EQ(game.CurrentGameMode(), "Targets") << label;
    EXPECT_EQ(w->collection->RequestAmount(words::kAmountSpecialCurrency), cash - (c.free ? 0 : 3))
        << label;
    const int before = Coins();
    MinigameCourt& court = *w->score->Nodes().minigames;
    for (int i = 0; i < c.hits; ++i) court.MinigameHitTarget();
    if (c.hits < 5) {
      // The next shot goes wide, past the court's side, below every target.
      w->score->HandleBallHit(w->score->CarrierPosition(), {20.0f, -6.5f}, court::kNoCurve, 3.0f, 0,
                              0, words::kYou);
      w->Seconds(2.0);
    }
    EXPECT_TRUE(game.minigames().resultsFace) << label;
    EXPECT_EQ(Coins(), before + c.coins) << label;
    EXPECT_FALSE(game.setup().freeMinigame) << label;  // a replay is always paid
    w->Seconds(6.0);
    EXPECT_EQ(Coins(), before + c.coins) << label;  // paid once
    EXPECT_EQ(game.minigames().minigameWinningsText, UtilitiesManager::HandleBigNumbers(c.coins, 1))
        << label;
    EXPECT_TRUE(game.minigames().buttonsShown) << label;
  }
}

TEST_F(MinigameFlowTest, AJackpotCountsUpFromAFifthToThePrize) {
  for (bool free : {false, true}) {
    Build(10, true);
    GameManager& game = *w->game;
    w->collection->ModifyAmount(words::kAmountSpecialCurrency, 10);
    if (free)
      game.CheckForDailyMinigame();
    else
      game.MoveToMinigame(words::kModeTargets);
    w->Seconds(1.2);
    game.StartMinigame();
    w->Seconds(1.5);
    const int before = Coins();
    MinigameCourt& court = *w->score->Nodes().minigames;
    for (int i = 0; i < 5; ++i) court.MinigameHitTarget();
    // Already credited when the count-up starts.
    const int win = free ? 1000 : 5000;
    EXPECT_EQ(Coins(), before + win);
    // The figures shown, each with the time it appeared and its scale.
    std::vector<std::pair<std::string, float>> shown{
        {game.minigames().minigameWinningsText, game.minigames().winningsScale}};
    std::vector<double> at{0.0};
    for (int frame = 1; frame <= 60 * 6; ++frame) {
      w->Frames(1);
      if (game.minigames().minigameWinningsText != shown.back().first) {
        shown.emplace_back(game.minigames().minigameWinningsText, game.minigames().winningsScale);
        at.push_back(frame / 60.0);
      }
    }
    ASSERT_EQ(shown.size(), 9u) << (free ? "free" : "paid");
    for (size_t i = 0; i < shown.size(); ++i) {
      const int figure = win * static_cast<int>(i + 2) / 10;
      EXPECT_EQ(shown[i].first, UtilitiesManager::HandleBigNumbers(figure, 1)) << i;
      EXPECT_NEAR(shown[i].second, i == 0 ? 1.0f : 1.0f + 0.05f * static_cast<float>(i), 1e-4f)
          << i;
      // 0.52 s to the first step, then 0.49 s a step (each wait ends on a frame).
      if (i == 1) {
        EXPECT_NEAR(at[i], 0.52, 0.04);
      } else if (i > 1) {
        EXPECT_NEAR(at[i] - at[i - 1], 0.49, 0.03) << i;
      }
    }
    EXPECT_EQ(Coins(), before + win);
  }
}

TEST_F(MinigameFlowTest, ABagHuntPaysItsCatchesWhenItsTimeIsOut) {
  Build(10, true);
  GameManager& game = *w->game;
  w->collection->ModifyAmount(words::kAmountCurrency, 600);
  const int coins = Coins();
  game.MoveToMinigame(words::kModeBagHunt);
  w->Seconds(1.2);
  game.StartMinigame();
  w->Seconds(1.5);
  ASSERT_EQ(game.CurrentGameMode(), "BagHunt");
  EXPECT_EQ(Coins(), coins - 500);
  MinigameCourt& court = *w->score->Nodes().minigames;
  ASSERT_FALSE(court.huntBags.empty());
  EXPECT_TRUE(court.bagHuntOn);
  // A bag standing in the ball's way is caught; the ball flies on out of the hall and comes back
  // to the player's hand.
  for (int frame = 0; frame < 180 && !w->score->IsBallShown(); ++frame) w->Frames(1);
  ASSERT_TRUE(w->score->IsBallShown() && w->score->IsBallInHand());
  BagHuntBag& bag = *court.huntBags[0];
  bag.speed = 0.0f;
  bag.node()->localPosition = {0.0f, -1.0f};
  w->score->HandleBallHit(w->score->CarrierPosition(), {0.0f, 6.0f}, court::kNoCurve, 2.0f, 0, 0,
                          words::kYou);
  w->Seconds(4.0);
  EXPECT_EQ(court.bagHuntCoins, 100);
  EXPECT_GT(Vec2::Distance(bag.node()->localPosition, {0.0f, -1.0f}), 0.0f);  // elsewhere now
  EXPECT_TRUE(w->score->IsBallInHand());
  EXPECT_FALSE(game.minigames().resultsFace);
  // When its thirty seconds are out the hunt ends with its catches paid, once.
  EXPECT_LT(court.bagHuntTimeLeft, 30.0f - 4.0f);
  w->Seconds(court.bagHuntTimeLeft - 0.3);
  EXPECT_FALSE(game.minigames().resultsFace);
  w->Seconds(0.6);
  EXPECT_TRUE(game.minigames().resultsFace);
  EXPECT_TRUE(game.minigames().prizeHolderShown);
  EXPECT_EQ(game.minigames().minigameWinningsText, "100");
  EXPECT_EQ(Coins(), coins - 500 + 100);
  w->Seconds(3.0);
  EXPECT_EQ(Coins(), coins - 500 + 100);
  EXPECT_TRUE(game.minigames().buttonsShown);
}
