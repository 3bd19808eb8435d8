#include <gtest/gtest.h>

#include "FakeCourt.h"
#include "common/Court.h"
#include "match/BallScript.h"
#include "match/GestureScript.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace {
struct MatchScenario : ::testing::Test {
  FakeCourt court;  // outlives the world, whose court asks it
  World world{11};
  HeadlessBackend backend{world};
  MatchScene::Parts parts;
  ScoreHandler* score = nullptr;

  MatchScenario() {
    parts = MatchScene::Build(world, court.Ports());
    score = parts.score;
    backend.RunFrames(1);
  }
};
}  // namespace

// A bot match whose opponent does nothing: the local serve flies past it, the point is scored,
// the serve goes over and the ball is back in the opponent's hand.
TEST_F(MatchScenario, AnUnreturnedServeWinsThePointAndTheServeAlternates) {
  score->OnEnterHall("Normal", false, true, true, true);
  ASSERT_EQ(score->Rally().servingTurn, "You");
  ASSERT_TRUE(
      backend.RunUntil([&] { return score->IsBallShown() && score->Rally().ballResetDone; }, 10.0));
  // 3.5 s before the placement plus its own 1.33 s.
  EXPECT_NEAR(world.clock().time, 4.83 + 1.0 / 60.0, 0.05);
  EXPECT_EQ(score->CarrierPosition(), (Vec2{0, -7}));

  // The serve: first bounce on the own half, landing on the far half.
  score->HandleBallHit(score->CarrierPosition(), {0.8f, 2.7f}, {-0.5f, -2.6f}, 1.5f * 0.81f * 1.5f,
                       0, 3, "You");
  EXPECT_FALSE(score->IsBallInHand());
  EXPECT_FALSE(score->IsItMyTurn());
  ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().serveBounced; }, 3.0));
  EXPECT_LT(score->CarrierPosition().y, 0.0f);
  ASSERT_TRUE(backend.RunUntil([&] { return score->HasHitMainContact(); }, 3.0));
  EXPECT_GT(score->CarrierPosition().y, 2.0f);

  // Nobody returns it: it flies past the receiver and the point is ours.
  float highest = 0;
  ASSERT_TRUE(backend.RunUntil(
      [&] {
        highest = std::max(highest, score->CarrierPosition().y);
        return score->Rally().yourScore == 1;
      },
      10.0));
  EXPECT_GT(highest, 13.5f);
  EXPECT_EQ(score->Rally().opponentScore, 0);
  EXPECT_EQ(score->Nodes().pointText->text, "Opponent missed the ball");
  EXPECT_EQ(score->Nodes().yourScoreText->text, "1");

  // The serve alternates and the ball is back in hand, on the opponent's spot.
  EXPECT_EQ(score->Rally().servingTurn, "Opponent");
  EXPECT_FALSE(score->IsItMyTurn());
  EXPECT_TRUE(score->IsBallInHand());
  EXPECT_EQ(score->CarrierPosition(), (Vec2{0, 7}));
  EXPECT_FLOAT_EQ(score->Path().ballSpeed, 0.0f);
  ASSERT_TRUE(
      backend.RunUntil([&] { return score->IsBallShown() && score->Rally().ballResetDone; }, 3.0));
  EXPECT_TRUE(score->IsGameOn());
  EXPECT_EQ(score->CarrierPosition(), (Vec2{0, 7}));
}

// A whole match on the fake clock: every serve goes unreturned by a silent bot or is held too
// long, and the match ends at 5 with the result handed over once.
TEST_F(MatchScenario, AWholeMatchEndsAtFivePoints) {
  score->OnEnterHall("Normal", false, true, true, true);
  parts.opponent->isBot = false;  // the bot stands still
  ASSERT_TRUE(backend.RunUntil(
      [&] {
        if (score->IsGameOn() && score->Rally().ballResetDone && score->IsBallInHand() &&
            score->IsItMyTurn())
          score->HandleBallHit(score->CarrierPosition(), {0, 2.8f}, {0, -2.6f}, 1.8f, 0, 3, "You");
        return !score->IsGameOn();
      },
      120.0));
  EXPECT_EQ(court.host.gameEndCount, 1);
  EXPECT_EQ(court.host.lastGameEnd.winner, "You");
  EXPECT_EQ(score->Rally().yourScore, 5);
  EXPECT_LE(score->Rally().opponentScore, 3);
  EXPECT_FALSE(score->IsBallShown());
  EXPECT_LT(world.clock().time, 90.0);
}

// The player serves with a swipe, the bot-side return comes back at the player, and a second
// swipe hits it back: touches travel the same input path as the window's.
TEST_F(MatchScenario, AServeSwipeLandsInTheFarZoneAndASecondSwipeReturnsTheBall) {
  auto* gestures = world.CreateBehaviour<GestureScript>("gestures", nullptr);
  Movement* you = parts.you;
  score->OnEnterHall("Normal", false, true, true, true);
  ASSERT_TRUE(
      backend.RunUntil([&] { return score->IsBallShown() && score->Rally().ballResetDone; }, 10.0));
  ASSERT_TRUE(you->IsBallInRange());

  // The serve: from behind the ball, up the screen, a little to the right.
  gestures->Press({0, -7.5f}).DragTo({0.6f, -3}, 0.08f).DragTo({1.2f, 2.7f}, 0.08f).Release();
  ASSERT_TRUE(backend.RunUntil([&] { return !score->IsBallInHand(); }, 2.0));
  EXPECT_EQ(you->Shot().powerLevel, 3);
  Vec2 m = score->GetMainContactPoint();
  EXPECT_GE(m.x, -2.0f);
  EXPECT_LE(m.x, 2.0f);
  EXPECT_GE(m.y, 2.3f);
  EXPECT_LE(m.y, 3.0f);
  Vec2 ownBounce = score->Path().contactPoints.front();
  EXPECT_LT(ownBounce.y, 0.0f);
  ASSERT_TRUE(backend.RunUntil([&] { return score->HasHitMainContact(); }, 3.0));
  // The bounce mark sits where the ball landed: inside the opponent's landing zone.
  Vec2 mark = score->Nodes().ballScript->bounceMark->localPosition;
  EXPECT_EQ(mark, m);

  // The return, struck at the player from the far half.
  ASSERT_TRUE(backend.RunUntil([&] { return score->CarrierPosition().y > 5.0f; }, 3.0));
  Vec2 landing{-1.0f, -3.0f};
  score->HandleBallHit(score->CarrierPosition(), landing, court::kNoCurve, 1.3f, 0, 0, "Bot");
  ASSERT_TRUE(score->IsItMyTurn());
  Vec2 u = score->Path().ballDirection.Normalized();
  Vec2 meet = landing + u * ((-7.0f - landing.y) / u.y);  // where the ball crosses y = -7

  // The player touches where the ball will come, then swipes once it has bounced and is near.
  gestures->Press(meet + Vec2{0, -0.5f});
  ASSERT_TRUE(backend.RunUntil(
      [&] {
        return score->HasHitMainContact() &&
               Vec2::Distance(score->DrawnBallPosition(), you->Position()) <
                   you->Stats().range + 1.0f;
      },
      4.0));
  gestures->DragTo(meet + Vec2{0.3f, 4}, 0.05f).DragTo({0.2f, 2.6f}, 0.05f).Release();
  ASSERT_TRUE(backend.RunUntil([&] { return !score->IsItMyTurn(); }, 1.0));
  EXPECT_EQ(score->GetHitCount(), 3);  // serve, return, and the player's second shot
  Vec2 second = score->GetMainContactPoint();
  EXPECT_GE(second.y, 2.3f);
  EXPECT_LE(second.y, 3.0f);
  EXPECT_GE(score->CarrierPosition().y, -10.0f);
  EXPECT_EQ(score->Rally().yourScore + score->Rally().opponentScore, 0);
  ASSERT_TRUE(backend.RunUntil([&] { return score->HasHitMainContact(); }, 3.0));
  EXPECT_GT(score->CarrierPosition().y, 2.0f);
}
