#include <gtest/gtest.h>

#include "common/Court.h"
#include "flow/GameManager.h"
#include "match/MatchLinks.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace {
struct MatchScenario : ::testing::Test {
  World world{11};
  HeadlessBackend backend{world};
  MatchScene::Parts parts;
  ScoreHandler* score = nullptr;

  MatchScenario() {
    MatchLinks::Reset();
    ScoreHandler::lastWinner = false;
    parts = MatchScene::Build(world);
    score = parts.score;
    backend.RunFrames(1);
  }
};
}  // namespace

// A bot match whose opponent does nothing: the local serve flies past it, the point is scored,
// the serve goes over and the ball is back in the opponent's hand.
TEST_F(MatchScenario, AnUnreturnedServeWinsThePointAndTheServeAlternates) {
  score->OnEnterHall("Normal", false, true, true, true);
  ASSERT_EQ(score->servingTurn, "You");
  ASSERT_TRUE(backend.RunUntil([&] { return score->IsBallShown() && score->ballResetDone; }, 10.0));
  // 3.5 s before the placement plus its own 1.33 s.
  EXPECT_NEAR(world.clock().time, 4.83 + 1.0 / 60.0, 0.05);
  EXPECT_EQ(score->CarrierPosition(), (Vec2{0, -7}));

  // The serve: first bounce on the own half, landing on the far half.
  score->HandleBallHit(score->CarrierPosition(), {0.8f, 2.7f}, {-0.5f, -2.6f}, 1.5f * 0.81f * 1.5f,
                       0, 3, "You");
  EXPECT_FALSE(score->IsBallInHand());
  EXPECT_FALSE(score->IsItMyTurn());
  ASSERT_TRUE(backend.RunUntil([&] { return score->serveBounced; }, 3.0));
  EXPECT_LT(score->CarrierPosition().y, 0.0f);
  ASSERT_TRUE(backend.RunUntil([&] { return score->HasHitMainContact(); }, 3.0));
  EXPECT_GT(score->CarrierPosition().y, 2.0f);

  // Nobody returns it: it flies past the receiver and the point is ours.
  float highest = 0;
  ASSERT_TRUE(backend.RunUntil(
      [&] {
        highest = std::max(highest, score->CarrierPosition().y);
        return score->yourScore == 1;
      },
      10.0));
  EXPECT_GT(highest, 13.5f);
  EXPECT_EQ(score->opponentScore, 0);
  EXPECT_EQ(score->pointText->text, "Opponent missed the ball");
  EXPECT_EQ(score->yourScoreText->text, "1");

  // The serve alternates and the ball is back in hand, on the opponent's spot.
  EXPECT_EQ(score->servingTurn, "Opponent");
  EXPECT_FALSE(score->IsItMyTurn());
  EXPECT_TRUE(score->IsBallInHand());
  EXPECT_EQ(score->CarrierPosition(), (Vec2{0, 7}));
  EXPECT_FLOAT_EQ(score->ballSpeed, 0.0f);
  ASSERT_TRUE(backend.RunUntil([&] { return score->IsBallShown() && score->ballResetDone; }, 3.0));
  EXPECT_TRUE(score->IsGameOn());
  EXPECT_EQ(score->CarrierPosition(), (Vec2{0, 7}));
}

// A whole match on the fake clock: every serve goes unreturned by a silent bot or is held too
// long, and the match ends at 5 with the result handed over once.
TEST_F(MatchScenario, AWholeMatchEndsAtFivePoints) {
  score->OnEnterHall("Normal", false, true, true, true);
  ASSERT_TRUE(backend.RunUntil(
      [&] {
        if (score->IsGameOn() && score->ballResetDone && score->IsBallInHand() &&
            score->IsItMyTurn())
          score->HandleBallHit(score->CarrierPosition(), {0, 2.8f}, {0, -2.6f}, 1.8f, 0, 3, "You");
        return !score->IsGameOn();
      },
      120.0));
  EXPECT_EQ(parts.game->gameEndCount, 1);
  EXPECT_EQ(parts.game->lastGameEnd.winner, "You");
  EXPECT_EQ(score->yourScore, 5);
  EXPECT_LE(score->opponentScore, 3);
  EXPECT_FALSE(score->IsBallShown());
  EXPECT_LT(world.clock().time, 90.0);
}
