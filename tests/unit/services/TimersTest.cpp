// The game's clocks on a signed-in player's data, with the system clock set by the test (UTC
// as the local zone): refills at their boundaries, a bag slot's countdown, the duration texts and
// the leaderboard week.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "EmitCounter.h"
#include "SignedInAuth.h"
#include "StoreWorld.h"
#include "common/Ticks.h"
#include "game/TimeText.h"
#include "platform/engine/Text.h"

namespace {

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    SetNow(2027, 3, 10, 13, 59, 59);
    game.cloud->SetServices(nullptr, &auth);
    game.cloud->loadedData = true;
  }
  void TearDown() override {
    game.cloud->SetServices(nullptr, nullptr);
    Ticks::SetClockForTests({});
  }
  void SetNow(int year, int month, int day, int hour, int minute, int second) {
    now = Ticks::FromCivil(CivilTime{year, month, day, hour, minute, second, 0});
    Ticks::SetClockForTests([this] { return Ticks::ToSystemUtc(now); });
  }
  void Advance(int64_t seconds) { now += seconds * Ticks::kPerSecond; }
  int64_t Amount(const char* kind) { return timers().GetMiscTimerInfo(kind, "Amount"); }
  TimersManager& timers() { return *game.timers; }

  int64_t now = 0;
  SignedInAuth auth;
  StoreWorld game;
};

}  // namespace

TEST_F(TimersTest, ANewPlayerGetsEveryAmountAndTheNextBoundaries) {
  timers().SubLoaded();
  timers().TimersUpdateLoop();
  const std::pair<const char*, int64_t> amounts[] = {
      {"ClubBag", 1}, {"FreeTargets", 1}, {"FreeSpinner", 5}, {"AdSpinner", 3},
      {"CoinsAd", 1}, {"AdBag", 2},       {"FreeBag", 1}};
  for (auto [kind, amount] : amounts) EXPECT_EQ(Amount(kind), amount) << kind;
  const int64_t hour = Ticks::FromCivil(CivilTime{2027, 3, 10, 14, 0, 0, 0});
  const int64_t midnight = Ticks::FromCivil(CivilTime{2027, 3, 11, 0, 0, 0, 0});
  EXPECT_EQ(timers().GetCachedTicks("AdSpinner"), hour);
  EXPECT_EQ(timers().GetCachedTicks("ClubBag"), midnight);
  EXPECT_EQ(timers().GetCachedTicks("CoinsAd"), now + 30 * 60 * Ticks::kPerSecond);
  // The refilled spins reached the store: its spinner screen offers the free spin.
  EXPECT_EQ(game.store->spinnerScreenPrice.productId, "Spinner");
  EXPECT_TRUE(game.store->spinnerScreenPrice.freeShown);
  EXPECT_TRUE(game.store->builtStore);

  // A spin used, then the hour passes: the ad spins are 3 again, not 4 or 5.
  timers().ConsumeMiscTimer("AdSpinner");
  EXPECT_EQ(Amount("AdSpinner"), 2);
  Advance(1);  // 14:00:00 is not later than the refill moment
  timers().TimersUpdateLoop();
  EXPECT_EQ(Amount("AdSpinner"), 2);
  Advance(1);
  timers().TimersUpdateLoop();
  EXPECT_EQ(Amount("AdSpinner"), 3);
  EXPECT_EQ(timers().GetCachedTicks("AdSpinner"),
            Ticks::FromCivil(CivilTime{2027, 3, 10, 15, 0, 0, 0}));
  EXPECT_EQ(Amount("FreeSpinner"), 5);

  for (int i = 0; i < 3; ++i) timers().ConsumeMiscTimer("FreeBag");
  EXPECT_EQ(Amount("FreeBag"), 0);  // never below 0
}

TEST_F(TimersTest, NothingRefillsWhileAMatchRunsOrBeforeTheDataIsLoaded) {
  EmitCounter passes(timers().timersChecked);
  game.cloud->loadedData = false;
  timers().TimersUpdateLoop();
  EXPECT_EQ(passes.count, 0);
  EXPECT_EQ(Amount("FreeBag"), 0);
  // Unknown kinds and words store nothing.
  timers().SetMiscTimerInfo("Lottery", "Amount", 5);
  timers().SetMiscTimerInfo("FreeBag", "Colour", 5);
  EXPECT_TRUE(game.cloud->Read("Timers").IsNull());
  EXPECT_EQ(timers().GetCachedTicks("Lottery"), 0);
  // Loaded, but a match is being played: the check waits for its end.
  game.cloud->loadedData = true;
  game.court.gameOn = true;
  timers().TimersUpdateLoop();
  EXPECT_EQ(passes.count, 0);
  EXPECT_EQ(Amount("FreeBag"), 0);
  game.court.gameOn = false;
  timers().TimersUpdateLoop();
  EXPECT_EQ(passes.count, 1);
  EXPECT_EQ(Amount("FreeBag"), 1);
}

TEST_F(TimersTest, ABagSlotCountsDownWithTheChecksAndBecomesReady) {
  BagsManager& bags = *game.bags;
  Text* slotText = game.world->CreateNode("Slot1")->AddComponent<Text>();
  Text* infoText = game.world->CreateNode("Info")->AddComponent<Text>();
  bags.bagSlotTimerText[1] = slotText;
  bags.bagInfoScreenTimerText = infoText;
  bags.slotSelectedForBagScreen = 1;
  bags.SetBagInfo(1, "Status", "Progress");
  bags.HandleTimer("BagSlot_1", "Start", 3600.0f);
  EXPECT_EQ(bags.GetBagInfo(1, "Time").ReadInt64(), now + 3600 * Ticks::kPerSecond);
  timers().TimersUpdateLoop();
  EXPECT_EQ(slotText->text, "1h 0m");
  EXPECT_EQ(infoText->text, "ready in 1h 0m");
  EXPECT_EQ(bags.GetTimeLeft("BagSlot_1"), 3600);
  EXPECT_EQ(bags.GetTimeLeft("BagSlot"), 3600);
  Advance(3599);
  timers().TimersUpdateLoop();
  EXPECT_EQ(slotText->text, "1s");
  EXPECT_EQ(bags.GetBagState(1), "Progress");
  // No countdown while a match is being played.
  Advance(2);
  game.court.gameOn = true;
  timers().TimersUpdateLoop();
  EXPECT_EQ(bags.GetBagState(1), "Progress");
  game.court.gameOn = false;
  timers().TimersUpdateLoop();
  EXPECT_EQ(bags.GetBagState(1), "Ready");
  EXPECT_FALSE(bags.bagSlotTimerActive[1]);
  EXPECT_EQ(bags.GetTimeLeft("BagSlot_1"), 0);

  // Loading the data again finds a slot still opening and counts it down.
  bags.SetBagInfo(2, "Status", "Progress");
  bags.SetBagInfo(2, "Time", now + 60 * Ticks::kPerSecond);
  game.cloud->Loaded(true);
  EXPECT_TRUE(bags.bagSlotTimerActive[2]);
  EXPECT_EQ(bags.GetTimeLeft("BagSlot_2"), 60);
}

TEST_F(TimersTest, DurationsReadAsThePlayerExpects) {
  struct Case {
    float seconds;
    bool limited;
    const char* text;
  };
  const Case cases[] = {
      {90061, true, "1d 1h "}, {90061, false, "1d 1h 1m 1s"},
      {3725, true, "1h 2m"},   {3725, false, "1h 2m 5s"},
      {125, true, "2m 5s"},    {42, false, "42s"},
      {59, true, "59s"},       {-1, true, "-"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(timetext::FloatIntoTime(c.seconds, c.limited), c.text) << c.seconds;

  // Sunday 23:00 UTC: the week ends in an hour.
  SetNow(2027, 3, 14, 23, 0, 0);
  Text* board = game.world->CreateNode("Board")->AddComponent<Text>();
  timers().leaderboardsResetTimerText = board;
  timers().TimersUpdateLoop();
  EXPECT_EQ(board->text, "ends in 1h 0m 0s");
  // On a Monday the week ends a week later.
  EXPECT_EQ(TimersManager::SecondsToWeekEnd(Ticks::FromCivil(CivilTime{2027, 3, 15, 0, 0, 0, 0})),
            7 * 86400);
}
