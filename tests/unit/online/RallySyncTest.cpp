// What the court sends to the other device of a match between two people and what it accepts
// from it, through a link that records the calls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FakeCourt.h"
#include "common/Court.h"
#include "match/MatchNetwork.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/RallySync.h"
#include "match/ScoreHandler.h"
#include "match/ShotLimits.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

namespace {

// The other device as the court sees it: every call recorded; "Score" runs here too.
struct RecordingLink : MatchNetwork {
  bool inRoom = true;
  std::vector<std::string> calls;
  Vec2 ballPos, mainContact, curve, target;
  float speed = 0.0f;
  int specialMove = -1, powerLevel = -1, mode = -1;

  bool InRoom() const override { return inRoom; }
  bool ShareHits(Vec2 b, Vec2 m, Vec2 c, float s, int move, int power) override {
    calls.push_back("ShareHits");
    ballPos = b, mainContact = m, curve = c, speed = s, specialMove = move, powerLevel = power;
    return true;
  }
  bool ShareMovement(Vec2 pos, int m) override {
    calls.push_back("ShareMovement");
    target = pos, mode = m;
    return true;
  }
  bool Score(std::string_view player) override {
    calls.push_back("Score " + std::string(player));
    RallySync::ReceiveScore(player, RallySync::From::ThisDevice);
    return true;
  }
  bool EnteredHall() override {
    calls.push_back("EnteredHall");
    return true;
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
};

struct RallySyncTest : ::testing::Test {
  FakeCourt court;  // outlives the world, whose court asks it
  World world{9};
  HeadlessBackend backend{world};
  MatchScene::Parts parts;
  ScoreHandler* score = nullptr;
  RecordingLink link;

  RallySyncTest() {
    parts = MatchScene::Build(world, court.Ports());
    score = parts.score;
    MatchNetwork::instance = &link;
    backend.RunFrames(1);
  }

  // A match against a person in which this device (the room's master) serves first.
  void EnterPersonMatch() {
    score->OnEnterHall("Normal", false, true, true, false);
    RallySync::ReceiveEnteredHall();
    ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().ballResetDone; }, 10.0));
  }
  // This side strikes the ball (a serve from the hand), and it bounces on the other side.
  void StrikeToTheOtherSide() {
    score->HandleBallHit(score->CarrierPosition(), {0.8f, 2.7f}, {-0.5f, -2.6f}, 1.2f, 0, 3, "You");
    ASSERT_TRUE(backend.RunUntil([&] { return score->HasHitMainContact(); }, 5.0));
  }
  // The other side's return from (1, -6), straight to the far half of this side's table.
  bool Return(float speed, int move) {
    return RallySync::ReceiveHits({1.0f, -6.0f}, {0.5f, 2.8f}, court::kNoCurve, speed, move, 3);
  }
};

}  // namespace

TEST_F(RallySyncTest, ValuesTravelRoundedToTwoDecimalsHalvesToEven) {
  struct Case {
    float value, wire;
  };
  const Case cases[] = {{0.125f, 0.12f}, {0.375f, 0.38f}, {-0.125f, -0.12f}, {2.5f, 2.5f},
                        {1.004f, 1.0f},  {1.006f, 1.01f}, {-100.0f, -100.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(RallySync::RoundForWire(c.value), c.wire) << c.value;
}

TEST_F(RallySyncTest, TheLocalHitLeavesInThisDevicesCoordinatesAndOnlyItsOwn) {
  EnterPersonMatch();
  EXPECT_EQ(link.Count("EnteredHall"), 1);
  EXPECT_TRUE(RallySync::ReceiveEnteredHall());  // before the first ball: the other is there

  // A special serve: its negative speed keeps its sign, the launch point is the drawn ball.
  score->HandleBallHit(score->CarrierPosition(), {0.125f, 2.375f}, {-0.5f, -2.6f}, -2.125f, 5, 3,
                       "You");
  ASSERT_EQ(link.Count("ShareHits"), 1);
  EXPECT_FLOAT_EQ(link.ballPos.x, RallySync::RoundForWire(score->Path().currentLaunchPoint.x));
  EXPECT_FLOAT_EQ(link.ballPos.y, RallySync::RoundForWire(score->Path().currentLaunchPoint.y));
  EXPECT_EQ(link.mainContact, (Vec2{0.12f, 2.38f}));
  EXPECT_EQ(link.curve, (Vec2{-0.5f, -2.6f}));
  EXPECT_FLOAT_EQ(link.speed, -2.12f);
  EXPECT_EQ(link.specialMove, 5);
  EXPECT_EQ(link.powerLevel, 3);

  // The other device's return, once the serve has bounced on its half, is replayed here, and
  // not sent back.
  ASSERT_TRUE(backend.RunUntil([&] { return score->HasHitMainContact(); }, 5.0));
  ASSERT_TRUE(RallySync::ReceiveHits({1.0f, -6.0f}, {0.5f, 2.8f}, court::kNoCurve, 1.5f, 2, 2));
  EXPECT_TRUE(score->IsItMyTurn());
  EXPECT_EQ(score->GetMainContactPoint(), (Vec2{0.5f, -2.8f}));
  EXPECT_EQ(score->GetCurrentCurvePoint(), (Vec2{-100.0f, 100.0f}));
  EXPECT_EQ(link.Count("ShareHits"), 1);
  // Once the match is under way the other device has long entered the hall.
  EXPECT_TRUE(score->IsMatchUnderWay());
  EXPECT_FALSE(RallySync::ReceiveEnteredHall());
}

TEST_F(RallySyncTest, AHitFromTheOtherSideIsRefusedWhileTheBallIsOnThisSide) {
  EnterPersonMatch();
  ASSERT_TRUE(score->IsItMyTurn());
  EXPECT_FALSE(RallySync::ReceiveHits({1.0f, -6.0f}, {0.5f, 2.8f}, court::kNoCurve, 1.5f, 2, 2));
  EXPECT_TRUE(score->IsBallInHand());
  // Power levels and moves outside their ranges, once the ball is on the other side.
  score->HandleBallHit(score->CarrierPosition(), {0.8f, 2.7f}, {-0.5f, -2.6f}, 1.2f, 0, 3, "You");
  EXPECT_FALSE(RallySync::ReceiveHits({1.0f, 6.0f}, {0.5f, 2.8f}, court::kNoCurve, 1.5f, 2, 0));
  EXPECT_FALSE(RallySync::ReceiveHits({1.0f, 6.0f}, {0.5f, 2.8f}, court::kNoCurve, 1.5f, 17, 2));
  EXPECT_FALSE(score->IsItMyTurn());
}

TEST_F(RallySyncTest, AReturnIsTakenOnlyWithinWhatTheShotRulesCanProduce) {
  EnterPersonMatch();
  StrikeToTheOtherSide();
  // The other side's return, struck at (1, -6) on its half.
  const Vec2 ball{1.0f, -6.0f};
  const float fastest = ShotLimits::FastestSpeed({ball, {0.0f, 2.6f}}, 1.0f);
  struct Case {
    const char* what;
    Vec2 landing, bend;
    float speed;
  };
  const Case refused[] = {
      {"beside the landing zone", {2.05f, 2.6f}, court::kNoCurve, 1.5f},
      {"short of it", {0.0f, 2.25f}, court::kNoCurve, 1.5f},
      {"long of it", {0.0f, 3.05f}, court::kNoCurve, 1.5f},
      {"far off the table", {7.0f, 12.0f}, court::kNoCurve, 1.5f},
      {"faster than any such shot", {0.0f, 2.6f}, court::kNoCurve, fastest + 0.05f},
      {"bent beyond any gesture", {0.0f, 2.6f}, {300.0f, -40.0f}, 1.5f},
  };
  for (const Case& c : refused)
    EXPECT_FALSE(RallySync::ReceiveHits(ball, c.landing, c.bend, c.speed, 0, 4)) << c.what;
  EXPECT_FALSE(score->IsItMyTurn());
  // On the zone's corner, at the fastest such a shot flies, bent well off the line.
  ASSERT_TRUE(RallySync::ReceiveHits(ball, {-2.0f, 3.0f}, {-5.0f, -1.0f},
                                     RallySync::RoundForWire(fastest), 0, 4));
  EXPECT_TRUE(score->IsItMyTurn());
}

TEST_F(RallySyncTest, ASpecialFromTheOtherSideIsItsOwnMovesOnceItsBarIsFull) {
  EnterPersonMatch();
  parts.opponent->UpdateCharacterSkinAndStats(0, 0, 0, 0, 4, 0, 1);  // its bar: 5 segments
  const float special = -2.5f;
  StrikeToTheOtherSide();
  EXPECT_FALSE(Return(special, 4));  // its bar is empty at the start
  for (int hits = 1; hits <= 5; ++hits) {
    ASSERT_TRUE(Return(1.5f, 4)) << hits;
    StrikeToTheOtherSide();
    if (hits < 5) {
      EXPECT_FALSE(Return(special, 4)) << hits;
    }
  }
  // Full: a special, of its own move only; firing it empties the bar.
  EXPECT_FALSE(Return(-3.0f, 5));
  ASSERT_TRUE(Return(special, 4));
  EXPECT_TRUE(score->Effects().ballIsSpecial);
  StrikeToTheOtherSide();
  EXPECT_FALSE(Return(special, 4));
  // A new match empties it too.
  for (int hits = 0; hits < 5; ++hits) {
    ASSERT_TRUE(Return(1.5f, 4));
    StrikeToTheOtherSide();
  }
  score->OnEnterHall("Normal", true, false, true, false);
  RallySync::ReceiveEnteredHall();
  ASSERT_TRUE(backend.RunUntil([&] { return !score->Rally().ballResetDone; }, 1.0));
  ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().ballResetDone; }, 10.0));
  ASSERT_TRUE(score->IsItMyTurn());  // this side lost nothing: it serves again
  StrikeToTheOtherSide();
  EXPECT_FALSE(Return(special, 4));
}

TEST_F(RallySyncTest, TheOtherSideStrikesNoSoonerThanTheBallCanBeOnItsRacket) {
  EnterPersonMatch();
  // It misses this side's serve: the next serve is its own, once its placement shows the ball
  // (2.33 s after the point, on both devices).
  StrikeToTheOtherSide();
  ASSERT_TRUE(RallySync::ReceiveScore("Master", RallySync::From::OtherDevice));
  ASSERT_EQ(score->Rally().servingTurn, "Opponent");
  auto serve = [] {
    return RallySync::ReceiveHits({0.0f, -7.0f}, {0.8f, 2.7f}, {-0.5f, -2.6f}, 1.5f, 0, 3);
  };
  EXPECT_FALSE(serve());
  backend.RunFor(1.5);
  EXPECT_FALSE(serve());
  // A few frames before this side's placement is through is the other device's own pace.
  backend.RunFor(0.5);
  ASSERT_FALSE(score->Rally().ballResetDone);
  ASSERT_TRUE(serve());
  EXPECT_TRUE(score->Rally().ballResetDone);  // the placement is completed at once
  // Its return comes once this side's shot has bounced on its half, not while it flies there.
  ASSERT_TRUE(backend.RunUntil([&] { return score->HasHitMainContact(); }, 5.0));
  score->HandleBallHit(score->CarrierPosition(), {0.8f, 2.7f}, court::kNoCurve, 1.2f, 0, 3, "You");
  EXPECT_FALSE(Return(1.5f, 0));
  ASSERT_TRUE(
      backend.RunUntil([&] { return score->Flight().progressToContactGlobal > 0.5f; }, 5.0));
  EXPECT_FALSE(Return(1.5f, 0));
  ASSERT_TRUE(backend.RunUntil([&] { return score->HasHitMainContact(); }, 5.0));
  EXPECT_TRUE(Return(1.5f, 0));
}

TEST_F(RallySyncTest, APointGoesToBothDevicesOrIsScoredHereWithoutARoom) {
  EnterPersonMatch();
  // The local player holds the serve too long: the point is the other side's, counted once.
  ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().opponentScore == 1; }, 10.0));
  EXPECT_EQ(link.Count("Score Guest"), 1);
  // With the room gone the point is still scored, here alone: the other side's serve goes
  // unreturned past this side.
  link.inRoom = false;
  ASSERT_EQ(score->Rally().servingTurn, "Opponent");
  ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().ballResetDone; }, 5.0));
  ASSERT_TRUE(RallySync::ReceiveHits({0.0f, -7.0f}, {0.8f, 2.7f}, {-0.5f, -2.6f}, 1.2f, 0, 3));
  ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().opponentScore == 2; }, 10.0));
  EXPECT_EQ(link.Count("Score Guest"), 1);
  EXPECT_EQ(score->Rally().yourScore, 0);
  // After the match nothing more is counted.
  score->Win("Opponent");
  EXPECT_FALSE(RallySync::ReceiveScore("Master", RallySync::From::OtherDevice));
  EXPECT_EQ(score->Rally().yourScore, 0);
}

TEST_F(RallySyncTest, TheOtherDeviceReportsOnlyThePointsLostOnItsSide) {
  EnterPersonMatch();  // this device is the room's master
  using From = RallySync::From;
  struct Case {
    From from;
    const char* role;
    bool counted;
  };
  const Case cases[] = {
      {From::OtherDevice, "Master", true},  // it missed: the point is this side's
      {From::OtherDevice, "Guest", false},  // a point it gives itself
      {From::ThisDevice, "Guest", true},    // this side missed and says so
      {From::OtherDevice, "Guest", false},
  };
  int your = 0, opponent = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(RallySync::ReceiveScore(c.role, c.from), c.counted) << c.role;
    if (c.counted) ++(std::string_view(c.role) == "Master" ? your : opponent);
    EXPECT_EQ(score->Rally().yourScore, your) << c.role;
    EXPECT_EQ(score->Rally().opponentScore, opponent) << c.role;
  }
}

TEST_F(RallySyncTest, TouchTargetsTravelWhileAnOnlineMatchIsInARoom) {
  EnterPersonMatch();
  parts.you->OnTouchStart(world.CourtToScreen({1.0f, -6.0f}));
  ASSERT_EQ(link.Count("ShareMovement"), 1);
  EXPECT_EQ(link.target, parts.you->Motion().yourTargetPos);
  EXPECT_EQ(link.mode, 0);
  // The other device's target arrives mirrored; minigames and rooms gone send nothing.
  ASSERT_TRUE(RallySync::ReceiveMovement({-2.0f, -7.0f}, 1));
  EXPECT_EQ(parts.opponent->Motion().opponentTargetPos, (Vec2{-2.0f, 7.0f}));
  EXPECT_FLOAT_EQ(parts.opponent->Stats().movementSpeed, 6.0f);
  link.inRoom = false;
  parts.you->OnTouchStart(world.CourtToScreen({-1.0f, -6.0f}));
  link.inRoom = true;
  score->Setup().playingOnline = false;
  parts.you->OnTouchStart(world.CourtToScreen({-1.0f, -7.0f}));
  EXPECT_EQ(link.Count("ShareMovement"), 1);
}
