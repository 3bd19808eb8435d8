// The bounds the court judges the other device's shots by, against the shot rules themselves:
// every shot the local figure's own rules produce lies within them, and the fastest reach them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FakeCourt.h"
#include "common/Random.h"
#include "common/Words.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "match/ShotLimits.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {

struct ShotLimitsTest : ::testing::Test {
  FakeCourt court;  // outlives the world, whose court asks it
  World world{5};
  HeadlessBackend backend{world};
  MatchScene::Parts parts;
  ScoreHandler* score = nullptr;
  Movement* you = nullptr;

  ShotLimitsTest() {
    parts = MatchScene::Build(world, court.Ports());
    score = parts.score;
    you = parts.you;
    backend.RunFrames(1);
    score->OnEnterHall("Normal", false, true, true, true);
    // Every special at its full level.
    court.items.moveLevel = court.items.moveMaxPotentialLevel = 3;
  }

  // The ball where it is struck (its drawn position), in or out of the server's hand.
  void PlaceBall(Vec2 ball, bool inHand) {
    score->Nodes().ballHolder->localPosition = ball;
    score->Nodes().curveSimulatedTransform->localPosition = {};
    score->Nodes().graphicsSimulatedTransform->localPosition = {};
    score->Rally().ballInHand = inHand;
  }
};

}  // namespace

TEST_F(ShotLimitsTest, TheFastestShotOfEveryKindReachesItsLimitAndNoShotPassesIt) {
  const float strength = 1.035f;
  you->Stats().statsPowerBonus = strength;
  Random rng(3);
  for (int move = -1; move < 17; ++move) {  // -1: a normal shot
    for (bool serve : {false, true}) {
      for (bool titan : {false, true}) {
        for (float depth : {-3.2f, -7.0f, -10.5f, -12.99f}) {
          const Vec2 ball{0.5f, depth};
          ShotLimits::Shot shot{ball, {0.0f, 2.6f}, serve, move >= 0, std::max(move, 0), titan};
          const float limit = ShotLimits::FastestSpeed(shot, strength);
          const std::string what = "move " + std::to_string(move) + (serve ? " serve" : "") +
                                   (titan ? " titan" : "") + " at " + std::to_string(depth);
          // The ball met at the body with a straight gesture: the fastest such shot.
          PlaceBall(ball, serve);
          you->node()->localPosition = ball;
          you->States().characterTitan = titan;
          you->Looks().selectedMove = std::max(move, 0);
          you->Shot().shotType = move >= 0 ? "Super" : "Normal";
          you->Shot().curveIntensivitySpeedDecreaserTest = 1.0f;
          const float fastest = std::fabs(you->CalculateHitSpeed());
          EXPECT_LE(fastest, limit) << what;
          EXPECT_GE(fastest, limit * 0.999f) << what;
          // Met anywhere in reach, with any bend: never faster.
          for (int i = 0; i < 20; ++i) {
            you->node()->localPosition =
                ball + Vec2{rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f)};
            you->Shot().curveIntensivitySpeedDecreaserTest = rng.Range(0.91f, 1.0f);
            you->Shot().shotType = move >= 0 ? "Super" : "Normal";
            EXPECT_LE(std::fabs(you->CalculateHitSpeed()), limit) << what;
          }
        }
      }
    }
  }
}

TEST_F(ShotLimitsTest, NoGestureBendsAShotFartherThanTheLimit) {
  const float curve = 1.23f;
  you->Stats().statsCurveBonus = curve;
  Random rng(8);
  auto check = [&](Vec2 ball, Vec2 start, Vec2 release, Vec2 bend, bool super, int move) {
    PlaceBall(ball, false);
    you->Looks().selectedMove = move;
    const Vec2 landing = you->FixEntryToTable(release, words::kOpponent);
    const Vec2 k = you->CalculateCurvePoint(super, start, release, bend);
    ShotLimits::Shot shot{ball, landing, false, super, move, false};
    const float limit = ShotLimits::FarthestBend(shot, curve, 0.0f);
    EXPECT_LE(Vec2::Distance(k, ball), limit)
        << "ball (" << ball.x << ", " << ball.y << ") start (" << start.x << ", " << start.y
        << ") bend (" << bend.x << ", " << bend.y << ")";
    return Vec2::Distance(k, ball) / limit;
  };
  // Any gesture at all, and the widest there are: a ball far behind the table to one side, a
  // short gesture started at the net right below the landing point and bent to the far corner,
  // the shuriken's special.
  float widest = 0.0f;
  for (int i = 0; i < 4000; ++i) {
    const Vec2 ball{rng.Range(-7.49f, 7.49f), rng.Range(-12.99f, 0.0f)};
    const Vec2 start{rng.Range(-6.5f, 6.5f), rng.Range(-12.0f, -0.01f)};
    const Vec2 release{rng.Range(-6.5f, 6.5f), rng.Range(-12.0f, 12.0f)};
    const Vec2 bend{rng.Range(-5.5f, 5.5f), rng.Range(-12.0f, -2.5f)};
    const bool super = rng.Chance(0.5f);
    widest = std::max(widest, check(ball, start, release, bend, super, rng.Range(0, 17)));
  }
  for (int i = 0; i < 4000; ++i) {
    const float side = rng.Chance(0.5f) ? 1.0f : -1.0f;
    const Vec2 ball{rng.Range(5.0f, 7.49f) * side, rng.Range(-12.99f, -9.0f)};
    const Vec2 release{rng.Range(-2.0f, 2.0f), 2.3f};
    const Vec2 start{release.x + rng.Range(-0.5f, 0.5f), -0.01f};
    const Vec2 bend{rng.Range(-5.5f, 5.5f), rng.Range(-12.0f, -2.5f)};
    widest = std::max(widest, check(ball, start, release, bend, true, 12));
  }
  // The limit is what the rules can reach, not a bound far off.
  EXPECT_GT(widest, 0.7f) << widest;
}
