/*
 * Checks the pure rules behind matchmaking: the level string, the wait for a bot, the region of a
 * private code, the texts for a lost connection and the drift of the shown player count. The rules
 * are called statically, so the tests share no state and can run in any order. Fixed inputs go
 * through tables of cases. The rules that draw numbers take a Random from the test and are sampled
 * in a loop, which checks the bounds of the results and how far they spread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/Random.h"
#include "flow/MatchmakingRules.h"

using R = MatchmakingRules;

TEST(MatchmakingRules, TheLevelNamesTheModeOrTheHallAndARankCappedAtThree) {
  struct Case {
    bool tournament, privateMatch;
    int ballSpeed, group, rank;
    const char* level;
  } cases[] = {
      {false, false, 2, 1, 5, "mmn213"}, {false, false, 2, 1, 3, "mmn213"},
      {false, false, 2, 1, 7, "mmn213"}, {false, false, 0, 0, 0, "mmn000"},
      {false, false, 1, 2, 2, "mmn122"}, {false, true, 2, 1, 5, "mm"},
      {true, false, 2, 1, 5, "mmt"},     {true, true, 0, 0, 0, "mmt"},
  };
  // The tournament flag wins over the private one, and both drop the numbers. Otherwise speed,
  // group and rank follow "mmn" as digits, the rank capped: 2, 1, 5 gives "mmn213".
  for (const Case& c : cases) {
    EXPECT_EQ(R::Level(c.tournament, c.privateMatch, c.ballSpeed, c.group, c.rank), c.level);
  }
}

TEST(MatchmakingRules, TheBotTimerGrowsWithTheHallAndStartsFromTheRemoteBase) {
  Random random(5);
  float lowest = 100.0f, highest = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    float hall0 = R::BotTimer(random, std::nullopt, 0);
    EXPECT_GE(hall0, 8.0f);
    EXPECT_LE(hall0, 10.0f);
    // "botsTimerSecs" = 5 in hall 2: 5 + (0..4) + 2 x (2..4).
    float remote = R::BotTimer(random, 5, 2);
    EXPECT_GE(remote, 9.0f);
    EXPECT_LE(remote, 17.0f);
    lowest = std::min(lowest, remote);
    highest = std::max(highest, remote);
  }
  // Staying within 9 to 17 would also hold for a constant, so the extremes must come within one
  // second of either end.
  EXPECT_LT(lowest, 10.0f);
  EXPECT_GT(highest, 16.0f);
}

TEST(MatchmakingRules, APrivateCodeNamesItsRegionByItsLastLetter) {
  struct Case {
    const char* code;
    const char* region;
  } cases[] = {{"ABCD", "eu"},  {"abcd", "eu"}, {"QWEL", "us"}, {"QWEM", "usw"}, {"ZZZA", "asia"},
               {"ABCDE", "in"}, {"ABCX", ""},   {"ABC", ""},    {"", ""},        {"ABC1", ""}};
  // Case does not matter, and a code may have five letters: "ABCDE" goes by its E. An empty code
  // gives an empty region.
  for (const Case& c : cases) EXPECT_EQ(R::RegionOfCode(c.code), c.region) << c.code;
}

TEST(MatchmakingRules, ALostConnectionIsToldByItsCauseAndWhetherARoomWasHeld) {
  using C = DisconnectCause;
  // Holding a room changes the texts for Exception and ServerTimeout, but not for ServerFull.
  struct Case {
    C cause;
    bool inRoom;
    bool shown;
    const char* reason;
    const char* reason2;
  } cases[] = {
      {C::Exception, true, true, "Disconnected", "check your connection"},
      {C::ExceptionOnConnect, true, true, "Disconnected", "check your connection"},
      {C::ServerFull, true, true, "Servers are full", "try again later"},
      {C::ServerTimeout, true, true, "Timed out", "you got timed out"},
      {C::Exception, false, true, "Unable to connect", "check your connection"},
      {C::ServerTimeout, false, true, "Unable to connect", "check your connection"},
      {C::ServerFull, false, true, "Servers are full", "try again later"},
      {C::ClientDisconnect, true, false, "", ""},
      {C::DroppedByServer, true, false, "", ""},
      {C::VersionMismatch, false, false, "", ""},
      {C::AuthenticationFailed, false, false, "", ""},
  };
  for (const Case& c : cases) {
    R::DisconnectTexts texts = R::TextsForCause(c.cause, c.inRoom);
    EXPECT_EQ(texts.shown, c.shown) << DisconnectCauseName(c.cause) << c.inRoom;
    EXPECT_EQ(texts.reason, c.reason) << DisconnectCauseName(c.cause) << c.inRoom;
    EXPECT_EQ(texts.reason2, c.reason2) << DisconnectCauseName(c.cause) << c.inRoom;
  }
}

TEST(MatchmakingRules, TheShownPlayerCountDriftsByItsSizeAndStaysEvenAndAboveZero) {
  Random random(9);
  std::set<int64_t> changes;
  for (int i = 0; i < 3000; ++i) {
    int64_t next = R::DriftStep(random, 101);
    EXPECT_EQ(next % 2, 0);
    EXPECT_GE(next, 98);   // -3 gives 98
    EXPECT_LE(next, 104);  // +2 gives 103, rounded up to 104
    changes.insert(next);
    // A count of 1 has range 2, so a step down could pass zero; the result must not.
    EXPECT_GE(R::DriftStep(random, 1), 0);
    float wait = R::DriftWait(random, 101);
    EXPECT_GE(wait, 5.7f);
    EXPECT_LE(wait, 8.7f);
  }
  // Changes of -3 to +2 give 98 to 103, and odd results round up, which leaves exactly these four
  // values.
  EXPECT_EQ(changes, (std::set<int64_t>{98, 100, 102, 104}));
  struct Case {
    int64_t count;
    int range;
  } cases[] = {{0, 2},    {100, 2},  {101, 3},  {1000, 3},  {1001, 4},  {2500, 4},
               {2501, 5}, {5000, 5}, {7500, 6}, {10000, 7}, {25000, 8}, {25001, 10}};
  // The upper bound of a band is inclusive: 100 still has range 2, 101 has 3.
  for (const Case& c : cases) EXPECT_EQ(R::DriftFor(c.count).range, c.range) << c.count;
}
