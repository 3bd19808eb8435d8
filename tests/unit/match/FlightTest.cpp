/*
 * Drives the ball's flight after a hit and checks its path, pace and drawn height. A typical test
 * puts the rally into a playable state, hands one hit to HandleBallHit, runs frames on the
 * headless backend and reads the handler's Path, Flight and Rally state in between. A shot runs
 * through a list of contact points: a return starts with its landing point, a serve with the
 * bounce on its own half. Some tests feed degenerate input, such as a line of no length or a curve
 * of NaN, and require positions to stay finite.
 */
#include <cmath>

#include "MatchFixture.h"
#include "common/Court.h"
#include "game/AnimationCurve.h"
#include "match/BallScript.h"
#include "platform/engine/Node.h"

namespace {
// Distances of the contact points beyond the main contact, in order.
constexpr float kBeyond[] = {0.0f, 8.075f, 13.3f, 15.675f, 19.0f, 712.5f};

struct FlightTest : MatchFixture {
  // Launches a local shot from a ball standing at `from`.
  void Shoot(Vec2 from, Vec2 mainContact, Vec2 curve, float speed = 1.2f, bool serve = false) {
    // HandleBallHit works from the rally as it stands, so this state must be set before the call.
    // ballInHand is what tells a serve from a return here: with it set, the curve argument becomes
    // the bounce on the own half.
    score->Rally().gameOn = true;
    score->Rally().ballInHand = serve;
    score->Nodes().ballHolder->SetActive(true);
    score->Nodes().ballHolder->localPosition = from;
    score->HandleBallHit(from, mainContact, curve, speed, 0, 2, "You");
  }
  bool AllFinite() const {
    return score->CarrierPosition().IsFinite() && score->DrawnBallPosition().IsFinite() &&
           score->Nodes().ghostBallHolder->localPosition.IsFinite() &&
           std::isfinite(score->Flight().ballCurrentScale);
  }
};
}  // namespace

TEST(CourtHelpers, CurvesRotationAndSurfaces) {
  Vec2 a{0, 0}, b{1, 2}, c{2, 0};
  // At 0.5 the three points weigh 1/4, 1/2 and 1/4, so x is 0.5 + 0.5 = 1 and y is 0.5 × 2 = 1.
  EXPECT_EQ(ScoreHandler::QuadraticCurve(a, b, c, 0.5f), (Vec2{1, 1}));
  EXPECT_EQ(ScoreHandler::QuadraticCurve(a, b, c, 1.0f), c);
  EXPECT_EQ(ScoreHandler::PentaCurve(a, b, c, b, a, 0.0f), a);
  EXPECT_EQ(ScoreHandler::CubicCurve(a, b, b, c, 1.0f), c);
  Vec2 r = ScoreHandler::RotateEntry({1, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6);
  EXPECT_NEAR(r.y, 1, 1e-6);
  // The table's edge lies between 2.6 and 2.7 sideways and between 3.6 and 3.7 lengthwise; passing
  // either one is enough to be on the ground.
  EXPECT_EQ(ScoreHandler::GetSurfaceWithPos({2.6f, -3.6f}), "Table");
  EXPECT_EQ(ScoreHandler::GetSurfaceWithPos({2.7f, 0}), "Ground");
  EXPECT_EQ(ScoreHandler::GetSurfaceWithPos({0, 3.7f}), "Ground");
}

TEST_F(FlightTest, AStraightShotsContactsRunOnAlongItsLine) {
  Vec2 from{1, -7}, m{0.5f, 2.8f};
  Shoot(from, m, court::kNoCurve);
  ASSERT_EQ(score->Path().contactPoints.size(), 6u);
  Vec2 u = (m - from).Normalized();
  for (size_t i = 0; i < 6; ++i) {
    // Here u is about (-0.051, 0.999), so the second contact, 8.075 further on, lies near (0.09,
    // 10.86).
    Vec2 expected = m + u * kBeyond[i];
    EXPECT_NEAR(score->Path().contactPoints[i].x, expected.x, 1e-3f) << i;
    EXPECT_NEAR(score->Path().contactPoints[i].y, expected.y, 1e-2f) << i;
  }
  EXPECT_EQ(score->Path().currentContactPoint, m);
  EXPECT_FLOAT_EQ(score->Path().ballSpeed, 12.0f);
  // No bend: the drawn ball is the carrier.
  backend.RunFrames(5);
  EXPECT_EQ(score->DrawnBallPosition(), score->CarrierPosition());
}

TEST_F(FlightTest, AServeBouncesOnItsOwnHalfFirstAndKeepsHeadingForTheMainContact) {
  Vec2 from{0, -7}, k{-1, -2.6f}, m{1, 2.8f};
  Shoot(from, m, k, 1.2f, true);
  ASSERT_EQ(score->Path().contactPoints.size(), 7u);
  EXPECT_EQ(score->Path().contactPoints[0], k);
  EXPECT_EQ(score->Path().contactPoints[1], m);
  Vec2 u = (m - k).Normalized();  // later bounces follow the bend's last direction
  // The own-half bounce shifts the list by one, so index 2 takes the distance of index 1: x is
  // about 1 + 0.347 × 8.075 = 3.80.
  EXPECT_NEAR(score->Path().contactPoints[2].x, (m + u * kBeyond[1]).x, 1e-3f);
  Vec2 heading = score->Path().ballDirection.Normalized();
  EXPECT_TRUE(score->Rally().ballIsServe);
  ASSERT_TRUE(RunUntil([&] { return score->Path().contactPointIndex == 1; }, 3.0));
  EXPECT_EQ(score->Path().currentCurve, score->Curves().serveBounceCurve);
  EXPECT_FALSE(score->Rally().ballIsServe);
  EXPECT_TRUE(score->Rally().serveBounced);
  EXPECT_FALSE(score->HasHitMainContact());
  EXPECT_NEAR(score->Path().ballDirection.Normalized().x, heading.x, 1e-5f);
  ASSERT_TRUE(RunUntil([&] { return score->HasHitMainContact(); }, 3.0));
  EXPECT_EQ(score->Path().currentCurve, score->Curves().bounceCurve);
  EXPECT_TRUE(court::IsNoCurve(score->Path().currentCurvePoint));
  EXPECT_FLOAT_EQ(score->Flight().ballLagFixerSpeed, 1.0f);
}

// The extra bounce grows by 0.03 for each unit behind 7.5: 1.5 units give 0.045, while 12.5 units
// would give 0.375 and stop at 0.2. The lowering is the distance from the centre over 5, held
// between 0.5 and 1, so a distance of 2 gives 0.5 and not 0.4.
TEST_F(FlightTest, HeightModifiersOfTheFirstLeg) {
  struct Case {
    Vec2 from;
    float bounce, lower;
  } cases[] = {
      {{0, -7}, 0.0f, 1.0f},        // an ordinary return
      {{0, -9}, 0.045f, 1.0f},      // 1.5 behind 7.5: a higher bounce
      {{0, -20}, 0.2f, 1.0f},       // capped
      {{0, -2}, 0.0f, 0.5f},        // near the centre: half as high
      {{3, -3}, 0.0f, 0.8485281f},  // |L| / 5
  };
  for (const Case& c : cases) {
    Shoot(c.from, {0, 2.8f}, court::kNoCurve);
    EXPECT_NEAR(score->Flight().additionalBounceIntensitivity, c.bounce, 1e-5f) << c.from.y;
    EXPECT_NEAR(score->Flight().hitCurveYmodifier, c.lower, 1e-5f) << c.from.y;
    // The next case is again a hit by the local player, so the turn has to be given back first.
    score->Rally().yourTurn = true;
  }
  ASSERT_TRUE(RunUntil([&] { return score->HasHitMainContact(); }, 3.0));
  EXPECT_FLOAT_EQ(score->Flight().additionalBounceIntensitivity, 0.0f);
  EXPECT_FLOAT_EQ(score->Flight().hitCurveYmodifier, 1.0f);
}

TEST_F(FlightTest, LongRalliesSpeedUpPastTwentyHits) {
  auto stepAt = [&](int hits) {
    Shoot({0, -7}, {0, 2.8f}, court::kNoCurve);
    // The hit itself raises the count, so the wanted value is written after the shot and before
    // the measured frame.
    score->Rally().onlineCurrentRoundHitCount = hits;
    Vec2 before = score->CarrierPosition();
    backend.RunFrames(1);
    float d = Vec2::Distance(before, score->CarrierPosition());
    score->Rally().yourTurn = true;
    return d;
  };
  float base = stepAt(0);
  // Up to 20 hits each one adds half a percent: 10 give 1.05 and 20 give 1.10. At 120 hits the 100
  // beyond add a full 1.00 on top, which makes 2.10.
  EXPECT_NEAR(stepAt(10) / base, 1.05f, 1e-4f);
  EXPECT_NEAR(stepAt(20) / base, 1.10f, 1e-4f);
  EXPECT_NEAR(stepAt(30) / base, 1.20f, 1e-4f);  // 10 % cap plus 1 % a hit beyond 20
  EXPECT_NEAR(stepAt(120) / base, 2.10f, 1e-3f);
}

TEST_F(FlightTest, TheSpeedDecreaserNeverDropsBelowSevenTenths) {
  score->Setup().master = true;
  score->Setup().playingAgainstBot = false;
  score->Setup().currentGameMode = "Targets";  // nobody scores: the ball flies on
  Shoot({0, -7}, {0, 2.8f}, court::kNoCurve, 0.1f);
  backend.RunFrames(60 * 8);
  EXPECT_FLOAT_EQ(score->Flight().ballSpeedDecreaser, 0.7f);
}

TEST_F(FlightTest, DrawnHeightIsNeverBelowHalfNorANonNumber) {
  Shoot({0, -2}, {0, 2.8f}, court::kNoCurve);  // lowered first leg: 0.5 × (0.5 + arc)
  backend.RunFrames(1);
  EXPECT_GE(score->Flight().ballWantedScale, 0.5f);
  AnimationCurve broken({{0.0f, NAN, 0, 0}, {1.0f, NAN, 0, 0}});
  // The path holds a pointer to the curve, so broken must stay alive while the frame runs.
  score->Path().currentCurve = &broken;
  backend.RunFrames(1);
  EXPECT_FLOAT_EQ(score->Flight().ballWantedScale, 0.5f);
  EXPECT_TRUE(AllFinite());
  Vec2 shadow = score->Nodes().ballScript->groundShadow->localPosition;
  EXPECT_FLOAT_EQ(shadow.x, 0.75f);  // h taken as 0.5
  EXPECT_FLOAT_EQ(shadow.y, -0.75f);
}

TEST_F(FlightTest, AShotStruckOnItsOwnLandingPointStaysFiniteAndFliesOn) {
  score->Setup().currentGameMode = "Targets";
  Vec2 m{0.5f, 2.8f};
  // Start and landing point coincide, so the line between them has no length and gives no
  // direction to normalize.
  Shoot(m, m, court::kNoCurve);
  for (int i = 0; i < 120; ++i) {
    backend.RunFrames(1);
    ASSERT_TRUE(AllFinite()) << "frame " << i;
  }
  EXPECT_TRUE(score->HasHitMainContact());
  EXPECT_GT(score->CarrierPosition().y, 5.0f);  // it carries on past the receiver
}

TEST_F(FlightTest, AGhostAlreadyAtItsContactGivesNoCatchUpAndNoNonNumbers) {
  score->Rally().yourTurn = false;  // a hit from the other side, replayed here
  score->Setup().playingOnline = true;
  score->Nodes().ballHolder->SetActive(true);
  score->Nodes().ballHolder->localPosition = {0, 6};
  score->Rally().gameOn = true;
  // The other device says the ball was struck right on the landing point (in its coordinates).
  score->HandleBallHit({0.5f, 2.8f}, {0.5f, 2.8f}, court::kNoCurve, 1.2f, 0, 2, "Opponent");
  // Neither NaN nor infinity passes here, the two results a division by the ghost's zero distance
  // could leave.
  EXPECT_TRUE(std::isfinite(score->Flight().ballLagFixerSpeed));
  for (int i = 0; i < 60; ++i) {
    backend.RunFrames(1);
    ASSERT_TRUE(AllFinite()) << "frame " << i;
  }
}

TEST_F(FlightTest, TheTableJoltsAwayAndComesBack) {
  score->TableShake({0, -1}, 0.2f);
  EXPECT_FLOAT_EQ(score->Jolt().tableMoveSpeed, 2 * 3 + 7.0f);
  // The jolt goes against the given direction: a push toward negative y moves the table to
  // positive y.
  EXPECT_NEAR(score->Jolt().tableWantedPosition.y, 0.15f, 1e-6f);
  backend.RunFrames(20);
  EXPECT_TRUE(score->Jolt().tableReturning);
  backend.RunFrames(120);
  EXPECT_LT(score->Nodes().table->localPosition.Magnitude(), 0.01f);
}
