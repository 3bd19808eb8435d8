/*
 * Drives the local player's swing and the handling of ball hits inside a bot match, either through
 * scripted gestures played over simulated frames or by calling the speed, curve and feedback
 * calculations directly. The fixture takes the figure from the shared parts, creates the gesture
 * script and enters the match before a test body starts. Gesture tests queue a press, a drag and
 * usually a release, play the queue to its end, then read the rally, path and animator state.
 * Direct tests first write the ball position, range or shot type they depend on, because the
 * calculations read these from state shared by the score handler and the figure.
 */
#include <cmath>

#include "MatchFixture.h"
#include "common/Court.h"
#include "match/GestureScript.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"

namespace {
struct ShotTest : MatchFixture {
  Movement* you = nullptr;
  GestureScript* gestures = nullptr;
  ShotTest() {
    you = parts.you;
    gestures = world.CreateBehaviour<GestureScript>("gestures", nullptr);
    EnterBotMatch();
    // Position and walking target get the same point, so the figure has no way left to walk when a
    // gesture starts and distances to the ball stay as the test set them.
    you->node()->localPosition = you->Motion().yourTargetPos = {0, -7.5f};
  }
  // Plays the queued gesture to its end, with a limit of 5. A failed ASSERT leaves only this
  // helper, so after a timeout the calling test still goes on to its own checks.
  void Play() {
    ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 5.0));
  }
  // An incoming ball that has bounced on the local half and stands at a point.
  void IncomingBallAt(Vec2 at, bool bounced = true) {
    // Together these flags describe a return: the ball is in play, it is the local player's turn
    // and the hit coming in was no serve. Passing false for the bounce lets a test swing too
    // early.
    score->Rally().ballInHand = false;
    score->Rally().yourTurn = true;
    score->Rally().hasHitMainContact = bounced;
    score->Rally().ballIsServe = false;
    score->Path().ballSpeed = 0;  // held still for the swing
    score->Nodes().ballHolder->localPosition = at;
    score->Nodes().curveSimulatedTransform->localPosition = {};
    // Its next contact lies far beyond the figure, so it stays as it is while the swing plays.
    score->Path().mainContacti = score->Path().currentContactPoint = {0, -30};
  }
};
}  // namespace

TEST_F(ShotTest, AServeSwipeLaunchesTheBallWithPowerThree) {
  // The swipe ends at (0.5, 2.6) on the far half, and the main contact point must match that
  // release point to within 1e-4.
  gestures->Press({0, -7.5f}).DragTo({0.5f, 2.6f}, 0.15f).Release();
  Play();
  backend.RunFrames(1);
  EXPECT_FALSE(score->IsBallInHand());
  EXPECT_FALSE(score->IsItMyTurn());
  EXPECT_EQ(you->Shot().powerLevel, 3);
  EXPECT_EQ(score->Path().contactPoints.size(), 7u);  // own-half bounce first
  // The first of the contact points is the serve's bounce on the server's own half, hence the
  // negative y; the main contact further down has a positive one.
  Vec2 k = score->Path().contactPoints.front();
  EXPECT_GE(k.y, -3.0f);
  EXPECT_LE(k.y, -2.3f);
  EXPECT_NEAR(score->GetMainContactPoint().x, 0.5f, 1e-4f);
  EXPECT_NEAR(score->GetMainContactPoint().y, 2.6f, 1e-4f);
  EXPECT_EQ(court.counters.Count("Serves"), 1);
  EXPECT_EQ(court.counters.Count("Shots"), 1);
  EXPECT_EQ(you->Nodes().handsAnimator->GetInteger("State"), 11);
}

TEST_F(ShotTest, AServeIsPowerThreeAndEightyOnePercentOfTheSameNormalShot) {
  // The same ball at (0, -7), once in the server's hand and once met in a rally at the same
  // height behind the table and with the same power.
  score->Nodes().ballHolder->localPosition = {0, -7};
  you->Stats().range = you->CalculateRange();
  // A factor of 1 means no slowdown from a bent swipe, so the ratio of the two speeds shows the
  // serve alone.
  you->Shot().curveIntensivitySpeedDecreaserTest = 1;
  float serve = you->CalculateHitSpeed();
  EXPECT_EQ(you->Shot().powerLevel, 3);
  score->Rally().ballInHand = false;
  // The ball lies at y = -7 and the figure 0.4 of its range behind it. That distance falls in the
  // band for power 3, the same power a serve gets.
  you->node()->localPosition = {0, -7 - 0.4f * you->Stats().range};  // met at power 3
  float normal = you->CalculateHitSpeed();
  EXPECT_EQ(you->Shot().powerLevel, 3);
  EXPECT_NEAR(serve / normal, 0.81f, 1e-5f);
}

TEST_F(ShotTest, PowerFollowsHowCloseTheBallIsMet) {
  score->Rally().ballInHand = false;
  // With a range of 2.0 the distances below are 0.1, 0.3, 0.6 and 0.9 of the reach, one sample for
  // each power from 4 down to 1.
  you->Stats().range = 2.0f;
  struct Case {
    float distance;
    int power;
  } cases[] = {{0.2f, 4}, {0.6f, 3}, {1.2f, 2}, {1.8f, 1}};
  for (const Case& c : cases) {
    score->Nodes().ballHolder->localPosition = you->Position() + Vec2{c.distance, 0};
    you->CalculateHitSpeed();
    EXPECT_EQ(you->Shot().powerLevel, c.power) << c.distance;
  }
}

TEST_F(ShotTest, ASpecialIsNegativeAndGrowsWithTheMovesLevel) {
  score->Rally().ballInHand = false;
  score->Nodes().ballHolder->localPosition = you->Position() + Vec2{0, 0.2f};
  you->Stats().range = you->CalculateRange();
  you->Shot().shotType = "Super";
  you->Looks().selectedMove = 5;
  // Levels 0 and 10 out of 10 are the two ends of the scale. Both speeds are negative, so their
  // ratio is positive: the lowest level gives 0.95 of the highest.
  court.items.moveMaxPotentialLevel = 10;
  court.items.moveLevel = 0;
  float low = you->CalculateHitSpeed();
  court.items.moveLevel = 10;
  float high = you->CalculateHitSpeed();
  EXPECT_LT(low, 0);
  EXPECT_NEAR(low / high, 0.95f, 1e-5f);
  score->Effects().ballIsCursed = true;
  // The level is still 10, as it was for the uncursed speed, so the ratio holds nothing but the
  // curse: 0.65 for a special, and 0.8 for the normal shot below.
  EXPECT_NEAR(you->CalculateHitSpeed() / high, 0.65f, 1e-5f);
  you->Shot().shotType = "Normal";
  float cursedNormal = you->CalculateHitSpeed();
  score->Effects().ballIsCursed = false;
  EXPECT_NEAR(cursedNormal / you->CalculateHitSpeed(), 0.8f, 1e-5f);
}

TEST_F(ShotTest, AStraightSwipePutsTheCurvePointOnTheLineAFifthOfTheWayPastHalf) {
  score->Rally().ballInHand = false;
  Vec2 ball{0, -7};
  score->Nodes().ballHolder->localPosition = ball;
  // The third point lies on the straight line between start and end, so there is no bend. From y =
  // -7 to 2.8 is 9.8, and 9.8 / 1.7 puts the curve point at about y = -1.24.
  Vec2 k = you->CalculateCurvePoint(false, {0, -8}, {0, 2.8f}, {0, -3});
  EXPECT_NEAR(k.x, 0.0f, 1e-4f);
  EXPECT_NEAR(k.y, ball.y + (2.8f - ball.y) / 1.7f, 1e-4f);
  EXPECT_LT(you->Shot().swipeCurveIntensivity, 0.5f);
  EXPECT_FLOAT_EQ(you->Shot().curveIntensivitySpeedDecreaserTest, 1.0f);
}

TEST_F(ShotTest, ABentSwipeBendsToItsSideAndCostsSpeedWhenStrong) {
  score->Rally().ballInHand = false;
  score->Nodes().ballHolder->localPosition = {0, -7};
  Vec2 right = you->CalculateCurvePoint(false, {0, -8}, {0, 2.8f}, {5, -4});
  EXPECT_GT(right.x, 0.5f);
  // Only the sign of x differs from the swipe to the right, so the curve point must be its mirror
  // image.
  Vec2 left = you->CalculateCurvePoint(false, {0, -8}, {0, 2.8f}, {-5, -4});
  EXPECT_NEAR(left.x, -right.x, 1e-4f);
  // Far behind the table the bend is stronger and slows the shot.
  score->Nodes().ballHolder->localPosition = {0, -12};
  you->CalculateCurvePoint(false, {0, -12}, {0, 2.8f}, {5.5f, -6});
  EXPECT_GT(you->Shot().swipeCurveIntensivity, 2.0f);
  EXPECT_LT(you->Shot().curveIntensivitySpeedDecreaserTest, 1.0f);
  EXPECT_GE(you->Shot().curveIntensivitySpeedDecreaserTest, 0.91f);
  // A gesture that ends where it started cannot be stretched: no non-numbers.
  Vec2 k = you->CalculateCurvePoint(false, {1, 2.8f}, {1, 2.8f}, {2, -4});
  EXPECT_TRUE(k.IsFinite());
}

TEST_F(ShotTest, ADownwardSwipeNeverHitsWithANormalShotButAnArmedSpecialDoes) {
  IncomingBallAt({0, -7.2f});
  // The drag ends lower than it began, from y = -6 to -9, which a normal shot refuses: the turn
  // stays with the local player.
  gestures->Press({0, -6}).DragTo({0.3f, -9}, 0.1f).Release();
  Play();
  backend.RunFrames(1);
  EXPECT_TRUE(score->IsItMyTurn());  // no hit
  // The ball has no speed and still stands in the same place, so the same swipe can be repeated.
  // What differs is the full bar and the automatic activation.
  score->Bar().specialBars = score->Bar().specialMaxBars;
  you->Shot().specialActivationType = "SpecAcAuto";
  gestures->Press({0, -6}).DragTo({0.3f, -9}, 0.1f).Release();
  Play();
  backend.RunFrames(1);
  EXPECT_FALSE(score->IsItMyTurn());
  EXPECT_LT(score->Path().ballSpeed, 100.0f);
  EXPECT_TRUE(score->Effects().ballIsSpecial);
  EXPECT_EQ(score->Bar().specialBars, 0);  // firing empties the bar
}

TEST_F(ShotTest, HoldingStillArmsTheSpecialWhenTheBarIsFull) {
  IncomingBallAt({0, -7.2f});
  score->Bar().specialBars = score->Bar().specialMaxBars;
  // No release is queued yet, so the armed shot type can be read while the finger is still down.
  // The hold of 0.5 s is long enough to arm.
  gestures->Press({0, -7.5f}).Hold(0.5f).DragTo({0, 2.8f}, 0.1f);
  Play();
  EXPECT_EQ(you->Shot().shotType, "Super");
  EXPECT_EQ(score->Nodes().specialBarAnimator->GetInteger("State"), 2);
  gestures->Release();
  Play();
  backend.RunFrames(1);
  EXPECT_TRUE(score->Effects().ballIsSpecial);
  // Arming lasts for one shot; the type falls back once the special has been fired.
  EXPECT_EQ(you->Shot().shotType, "Normal");
}

TEST_F(ShotTest, ASwingBeforeTheBounceIsTooEarlyWhenTheBallIsNear) {
  // The ball is one unit in front of the figure's starting place, so what spoils the swing is the
  // missing bounce, not the distance.
  IncomingBallAt({0, -6.5f}, false);
  gestures->Press({0, -7.5f}).DragTo({0, 2.8f}, 0.1f).Release();
  Play();
  backend.RunFrames(1);
  EXPECT_TRUE(score->IsItMyTurn());
  EXPECT_EQ(score->Nodes().hitFeedbackText->text, "too early");
}

TEST_F(ShotTest, ASwingOutOfReachIsAMissAndThreeMissesBringTheGuide) {
  // From the figure's start at (0, -7.5) this is 4.5 across and 3.5 back, about 5.7 units away.
  // The ball stands still, so each of the three swings misses in the same way.
  IncomingBallAt({4.5f, -11});
  for (int i = 0; i < 3; ++i) {
    gestures->Press({-3, -6}).DragTo({-3, 2}, 0.1f).Release();
    Play();
    backend.RunFrames(1);
  }
  EXPECT_TRUE(score->IsItMyTurn());
  EXPECT_EQ(score->Rally().missesAmount, 3);
  EXPECT_TRUE(sounds.WasRequested("swoosh:miss"));
  // The next serve of the local player shows the guide.
  score->Rally().servingTurn = "Opponent";
  score->Score(score->LocalRole());  // the serve comes back to the local player
  // The guide belongs to the next serve, so the checks wait for the ball's reset. Showing it also
  // starts the count of misses again from 0.
  ASSERT_TRUE(RunUntil([&] { return score->Rally().ballResetDone; }));
  EXPECT_EQ(score->Nodes().guideText->text, "Get closer to the ball to reach it");
  EXPECT_EQ(score->Nodes().guideAnimator->GetInteger("State"), 1);
  EXPECT_EQ(score->Rally().missesAmount, 0);
}

TEST_F(ShotTest, AShortTapIsNoShot) {
  // The finger travels only about 0.42 units, too short for a shot: the ball stays in the hand and
  // the hands stay in state 0.
  gestures->Press({0, -7.5f}).DragTo({0.3f, -7.2f}, 0.05f).Release();
  Play();
  backend.RunFrames(1);
  EXPECT_TRUE(score->IsBallInHand());
  EXPECT_EQ(you->Nodes().handsAnimator->GetInteger("State"), 0);
}

TEST_F(ShotTest, TheHitFeedbackNamesASpecialsPowerAndASavedBall) {
  score->Rally().ballInHand = false;
  score->Rally().ballIsServe = false;
  score->Nodes().ballHolder->localPosition = {0, -7};
  score->HandleHitFeedback(false, 3, -2.0f, true, "You");
  EXPECT_EQ(score->Nodes().hitFeedbackText->text, "super");
  EXPECT_FLOAT_EQ(score->Nodes().hitFeedbackText->size, 10.0f);
  EXPECT_EQ(score->Nodes().hitFeedbackAnimator->currentClip(), "HitFeedbackWorld02");
  score->HandleHitFeedback(false, 1, -2.0f, true, "You");
  EXPECT_EQ(score->Nodes().hitFeedbackText->text, "good");
  EXPECT_EQ(score->Nodes().hitFeedbackAnimator->currentClip(), "HitFeedbackWorld1");
  // Far out to the side, at x = 7.5, the ball counts as saved: the text says so, while the colour
  // still comes from power level 2.
  score->Nodes().ballHolder->localPosition = {7.5f, -5};
  score->HandleHitFeedback(false, 2, 1.0f, false, "You");
  EXPECT_EQ(score->Nodes().hitFeedbackText->text, "saved");
  EXPECT_FLOAT_EQ(score->Nodes().hitFeedbackText->size, 9.0f);
  EXPECT_EQ(score->Nodes().hitFeedbackText->color, ScoreHandler::kHitFeedbackLevel2Color);
  // The text is emptied first, so that anything written for the opponent's hit would show up here.
  score->Nodes().hitFeedbackText->text.clear();
  score->HandleHitFeedback(false, 2, 1.0f, false, "Opponent");
  EXPECT_EQ(score->Nodes().hitFeedbackText->text, "");
}

TEST_F(ShotTest, TheBotsHitIsNotMirrored) {
  IncomingBallAt({0, 6});
  // The helper above gives the turn to the local player, so it is handed over before the bot
  // strikes.
  score->Rally().yourTurn = false;
  score->HandleBallHit({0.5f, 6}, {1, -3}, court::kNoCurve, 1.2f, 0, 0, "Bot");
  // The bot plays on this device, so its points are already in local coordinates and arrive
  // unchanged.
  EXPECT_EQ(score->GetMainContactPoint(), (Vec2{1, -3}));
  EXPECT_EQ(score->Nodes().ghostBallHolder->localPosition, (Vec2{0.5f, 6}));
  EXPECT_TRUE(score->IsItMyTurn());
}

TEST_F(ShotTest, AnotherDevicesHitArrivesMirrored) {
  score->Setup().playingAgainstBot = false;
  IncomingBallAt({1, 6});
  score->Rally().yourTurn = false;
  score->HandleBallHit({1, -6}, {0.5f, 2.8f}, court::kNoCurve, -2.0f, 3, 2, "Opponent");
  // The mirror flips y and keeps x: (1, -6) becomes (1, 6) and (0.5, 2.8) becomes (0.5, -2.8). The
  // mark for no bend sits in x, so it survives.
  EXPECT_EQ(score->Nodes().ghostBallHolder->localPosition, (Vec2{1, 6}));
  EXPECT_EQ(score->GetMainContactPoint(), (Vec2{0.5f, -2.8f}));
  EXPECT_EQ(score->GetCurrentCurvePoint().x, -100.0f);  // still no bend after the mirror
  EXPECT_TRUE(score->Effects().ballIsSpecial);
}
