#include <cmath>
#include <cstdio>

#include "BotFixture.h"
#include "match/AutoPlayer.h"
#include "match/HeadlessMatch.h"

namespace {
struct BotPlay : BotFixture {
  AutoPlayer* player = nullptr;
  BotPlay() {
    player = world.CreateBehaviour<AutoPlayer>("autoPlayer", nullptr);
    player->skill = 0.9f;
  }
  // Runs frames until the bot has struck the ball (its turn handed to the local player).
  bool RunUntilBotHits(double seconds) {
    bool before = score->IsItMyTurn();
    return backend.RunUntil(
        [&] {
          bool now = score->IsItMyTurn();
          bool hit = now && !before && !score->IsBallInHand();
          before = now;
          return hit;
        },
        seconds);
  }
};

double PointsLostByTheBot(int trophies, int matches) {
  long long your = 0, all = 0;
  for (int i = 0; i < matches; ++i) {
    HeadlessMatch::Options o;
    o.seed = 100 + static_cast<uint64_t>(i);
    o.opponentTrophies = trophies;
    HeadlessMatch::Result r = HeadlessMatch(o).Play();
    EXPECT_TRUE(r.ended);
    your += r.yourScore;
    all += r.yourScore + r.opponentScore;
  }
  return static_cast<double>(your) / static_cast<double>(all);
}
}  // namespace

// Every bot shot lands at the player's end of the table, most of them in a corner.
TEST_F(BotPlay, ShotsLandAtThePlayersEndMostlyInTheCorners) {
  Record(20, 40, 500, 400);
  Enter();
  int shots = 0, corners = 0;
  while (shots < 120 && score->IsGameOn()) {
    ASSERT_TRUE(RunUntilBotHits(60.0)) << "after " << shots << " shots";
    Vec2 m = score->GetMainContactPoint();
    EXPECT_FLOAT_EQ(m.y, -3.0f);
    EXPECT_LE(std::fabs(m.x), 2.0f);
    if (std::fabs(m.x) == 2.0f) ++corners;
    ++shots;
  }
  ASSERT_GE(shots, 60);
  double share = static_cast<double>(corners) / shots;
  EXPECT_GT(share, 0.65);
  EXPECT_LT(share, 0.95);
}

// With its own bar full the bot fires its equipped move: a special shot, and the bar empties.
TEST_F(BotPlay, AFullBotBarFiresTheSpecial) {
  Record(20, 40, 500, 400);
  Enter();
  bot->Looks().selectedMove = 4;
  bool fired = false;
  for (int i = 0; i < 40 && !fired && score->IsGameOn(); ++i) {
    bot->Bot().botSpecialBar = bot->Bot().botSpecialBarMax;
    ASSERT_TRUE(RunUntilBotHits(60.0));
    if (score->Effects().ballIsSpecial) {
      fired = true;
      EXPECT_EQ(bot->Bot().botSpecialBar, 0);
      EXPECT_EQ(score->Effects().currentSpecialMove, "Fireball");
    }
  }
  EXPECT_TRUE(fired);
  // Normal shots count toward the next special.
  int before = bot->Bot().botSpecialBar;
  ASSERT_TRUE(RunUntilBotHits(60.0));
  if (!score->Effects().ballIsSpecial) {
    EXPECT_EQ(bot->Bot().botSpecialBar, before + 1);
  }
}

// The same seed plays the same match.
TEST(HeadlessMatchTest, SameSeedSameMatch) {
  HeadlessMatch::Options o;
  o.seed = 42;
  HeadlessMatch::Result a = HeadlessMatch(o).Play();
  HeadlessMatch::Result b = HeadlessMatch(o).Play();
  EXPECT_TRUE(a.ended);
  EXPECT_EQ(a.rallyHits, b.rallyHits);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.yourScore, b.yourScore);
  EXPECT_EQ(a.opponentScore, b.opponentScore);
  o.seed = 43;
  HeadlessMatch::Result c = HeadlessMatch(o).Play();
  EXPECT_NE(a.frames, c.frames);
}

// A weak bot loses clearly more points to the automatic player than a strong one.
TEST(HeadlessMatchTest, BotStrengthIsGraded) {
  double weak = PointsLostByTheBot(80, 20);     // difficulty 0.2
  double strong = PointsLostByTheBot(400, 20);  // difficulty 1
  std::printf("points lost by the bot: difficulty 0.2 %.3f, difficulty 1.0 %.3f\n", weak, strong);
  EXPECT_GT(weak, strong + 0.2);
}

// Given the serve, the bot walks to the ball and serves it well within the idle limit.
TEST_F(BotPlay, TheBotServesInTime) {
  Record(20, 40, 500, 200);
  Enter();
  player->SetEnabled(false);
  ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().ballResetDone; }, 10.0));
  if (score->Rally().servingTurn == "You") {
    score->Score(score->OpponentRole());  // the serve goes to the bot
    ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().ballResetDone; }, 10.0));
  }
  ASSERT_EQ(score->Rally().servingTurn, "Opponent");
  int yourPoints = score->Rally().yourScore;
  ASSERT_TRUE(backend.RunUntil([&] { return !score->IsBallInHand(); }, 4.5));
  EXPECT_EQ(score->Rally().yourScore, yourPoints);
  EXPECT_EQ(score->GetHitCount(), 1);
  EXPECT_EQ(bot->Bot().botPhase, "Idle");
}

// A hit still on its way when the point ends is dropped: the ball stays in hand for the serve.
TEST_F(BotPlay, AHitOnItsWayIsDroppedWhenThePointEnds) {
  Record(20, 40, 500, 200);
  Enter();
  player->SetEnabled(false);
  ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().ballResetDone; }, 10.0));
  score->Rally().ballInHand = false;
  score->Rally().yourTurn = false;
  bot->StartSequence("DelayedBotHit", bot->DelayedBotHit(score->CarrierPosition(), {0, -3}, {0, 0},
                                                         1.5f, 0, 0, "Bot"));
  EXPECT_TRUE(score->Rally().botHitDelayed);
  score->Score(score->LocalRole());
  EXPECT_FALSE(score->Rally().botHitDelayed);
  backend.RunFor(0.5);
  EXPECT_TRUE(score->IsBallInHand());
}
