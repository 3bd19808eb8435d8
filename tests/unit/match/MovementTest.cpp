/*
 * Checks how a figure turns touches into movement and swipes, how far it reaches, how fast it
 * walks, and how the other device's figure is steered. Local input comes from a GestureScript that
 * plays presses and drags over game time, after which the tests read the figure's Motion, Swipe
 * and node state. Pace and reach are measured by placing the figure directly and either running
 * one frame or calling CalculateRange. The last test stands apart from the match scene and follows
 * a drag up a small menu tree.
 */
#include "MatchFixture.h"
#include "match/DragReceiver.h"
#include "match/GestureScript.h"
#include "match/InputChecker.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"

namespace {
struct MovementTest : MatchFixture {
  Movement* you = nullptr;
  GestureScript* gestures = nullptr;
  // The base fixture has built the scene by now, so parts.you is ready; the extra frame runs with
  // the gesture player already in the world.
  MovementTest() {
    you = parts.you;
    gestures = world.CreateBehaviour<GestureScript>("gestures", nullptr);
    backend.RunFrames(1);
  }
  // A failed ASSERT leaves this helper but not the test that called it, so a gesture that never
  // finishes shows up as a failure here and the checks after it still run.
  void Play() {
    ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 5.0));
  }
  // The figure's step this frame toward a far target, as a share of the distance.
  float StepShare(Movement* m) {
    // Both targets are set so the same helper works for the local figure and the opponent. The
    // distance of 4 keeps the step clear of the faster pace in the last unit before a target.
    m->node()->localPosition = {0, -8};
    m->Motion().yourTargetPos = m->Motion().opponentTargetPos = {4, -8};
    Vec2 before = m->Position();
    backend.RunFrames(1);
    return Vec2::Distance(before, m->Position()) / 4.0f;
  }
};
}  // namespace

TEST(MovementClamps, AreasTablesAndBounds) {
  // Clamping works on each axis by itself: 6 becomes 5.25 and -12 becomes -10.5. The opponent's
  // area starts at y 4.5, so a target at y 1 is pushed back to there.
  EXPECT_EQ(Movement::FixEntryToPlayerArea({6, -12}, "You"), (Vec2{5.25f, -10.5f}));
  EXPECT_EQ(Movement::FixEntryToPlayerArea({-6, 1}, "Opponent"), (Vec2{-5.25f, 4.5f}));
  EXPECT_EQ(Movement::FixEntryToPlayingBounds({9, -15}), (Vec2{6.5f, -12}));
  EXPECT_TRUE(Movement::IsEntryInPlayerArea({5.2f, -10.5f}, "You"));
  // The sideways limit itself counts as outside although clamping can put a figure exactly on it,
  // while the far limit of -10.5 still counts as inside.
  EXPECT_FALSE(Movement::IsEntryInPlayerArea({5.25f, -6}, "You"));
  EXPECT_TRUE(Movement::IsEntryInPlayerArea({0, 6}, "Opponent"));
  EXPECT_FALSE(Movement::IsEntryInPlayerArea({0, 6}, "Bot"));
  Movement m;
  EXPECT_EQ(m.FixEntryToTable({4, 9}, "Opponent"), (Vec2{2, 3}));
  EXPECT_EQ(m.FixEntryToTable({-4, -1}, "You"), (Vec2{-2, -2.3f}));
  // With the bound at 5 a y of 9 is too far out to be pulled to the table, so the point comes back
  // unchanged.
  m.Motion().snappingBoundY = 5;
  EXPECT_EQ(m.FixEntryToTable({4, 9}, "Opponent"), (Vec2{4, 9}));  // outside the snapping bounds
}

TEST_F(MovementTest, ATouchOnTheOwnHalfSendsTheFigureThereClampedToItsArea) {
  gestures->Press({6, -12}).Release();
  Play();
  EXPECT_EQ(you->Motion().yourTargetPos, (Vec2{5.25f, -10.5f}));
  EXPECT_TRUE(you->Swipe().properSwipe);
  EXPECT_EQ(you->Nodes().moveMarker->localPosition, (Vec2{5.25f, -10.5f}));
  backend.RunFor(3.0);
  EXPECT_LT(Vec2::Distance(you->Position(), you->Motion().yourTargetPos), 0.05f);
}

TEST_F(MovementTest, ATouchOnTheOpponentsHalfNeitherMovesNorShoots) {
  EnterBotMatch();
  // The target is kept from before the gesture, because the match entry has placed the figure and
  // the check is that nothing moved it since.
  Vec2 target = you->Motion().yourTargetPos;
  gestures->Press({0, 1}).DragTo({0, 6}, 0.2f).Release();
  Play();
  backend.RunFrames(2);
  EXPECT_FALSE(you->Swipe().properSwipe);
  EXPECT_EQ(you->Motion().yourTargetPos, target);
  EXPECT_TRUE(score->IsBallInHand());
  EXPECT_TRUE(court.counters.added.empty());
}

// Reach grows by 3 % for each unit beyond 4.5 from the centre, so 6 units at -10.5 give 1.18. On
// the own half a penalty of 30 % at -3.5 fades to nothing at -6; at -4.75 it is half gone, which
// gives 0.85, and the quarter unit beyond 4.5 adds the 1.0075.
TEST_F(MovementTest, ReachShrinksRightAtTheTableAndGrowsFarFromIt) {
  struct Case {
    Vec2 at;
    float share;  // of the base reach 2.65
  } cases[] = {
      {{0, -3.5f}, 0.7f},              // right behind the table: 70 %
      {{0, -4.75f}, 0.85f * 1.0075f},  // half way out of the table's pull
      {{0, -6}, 1.045f},               // no table penalty; 1.5 beyond 4.5 adds 4.5 %
      {{0, -10.5f}, 1.18f},            // far behind: 18 % more
      {{0, 8}, 1.105f},                // the other half: no table penalty
  };
  for (const Case& c : cases) {
    you->node()->localPosition = c.at;
    EXPECT_NEAR(you->CalculateRange(), 2.65f * c.share, 1e-4f) << c.at.y;
  }
  you->node()->localPosition = {0, -6};
  you->Shot().shotType = "Super";
  // A super shot replaces the base reach of 2.65 with 3.2; distance still scales it, to about
  // 3.34. Shrinking and the range bonus are factors on the base instead.
  EXPECT_NEAR(you->CalculateRange(), 3.2f * 1.045f, 1e-4f);
  you->Shot().shotType = "Normal";
  you->States().characterShrunk = true;
  EXPECT_NEAR(you->CalculateRange(), 2.65f * 0.53f * 1.045f, 1e-4f);
  you->States().characterShrunk = false;
  you->Stats().statsRangeBonus = 1.2f;
  EXPECT_NEAR(you->CalculateRange(), 2.65f * 1.2f * 1.045f, 1e-4f);
}

TEST_F(MovementTest, FrozenStunnedAndTitanPaces) {
  Movement* bot = parts.opponent;
  bot->isBot = true;
  // Free paces are measured first, so the later checks compare each figure with itself and do not
  // depend on its own base speed.
  float personFree = StepShare(you);
  float botFree = StepShare(bot);
  you->States().characterFrozen = bot->States().characterFrozen = true;
  EXPECT_NEAR(StepShare(you) / personFree, 0.30f, 1e-4f);
  EXPECT_NEAR(StepShare(bot) / botFree, 0.35f, 1e-4f);
  you->States().characterFrozen = bot->States().characterFrozen = false;
  you->States().characterStunned = bot->States().characterStunned = true;
  EXPECT_NEAR(StepShare(you) / personFree, 0.16f, 1e-4f);
  EXPECT_NEAR(StepShare(bot) / botFree, 0.20f, 1e-4f);
  you->States().characterStunned = false;
  you->States().characterTitan = true;
  EXPECT_NEAR(StepShare(you) / personFree, 0.8f, 1e-4f);
}

TEST_F(MovementTest, TheFigureSpeedsUpInItsLastUnitAndArrivesWithoutNonNumbers) {
  you->node()->localPosition = {0, -8};
  you->Motion().yourTargetPos = {0.5f, -8};
  Vec2 before = you->Position();
  backend.RunFrames(1);
  float share = Vec2::Distance(before, you->Position()) / 0.5f;
  // Half a unit away, the boost is (1 / 0.5 - 1) × 0.15 = 0.15, so the step is 1.15 × 3.45 / 60,
  // about 0.066 of the distance instead of 0.0575.
  float expected = (1.0f / 60.0f) * ((1.0f / 0.5f - 1.0f) * 0.15f + 1.0f) * 3.45f;
  EXPECT_NEAR(share, expected, 1e-4f);
  // At distance zero the boost's 1 / distance has no finite value, so the figure has to stay put
  // without using it.
  you->node()->localPosition = you->Motion().yourTargetPos;  // standing on the target
  backend.RunFrames(3);
  EXPECT_TRUE(you->Position().IsFinite());
  EXPECT_EQ(you->Nodes().legsAnimator->GetInteger("State"), 0);
}

TEST_F(MovementTest, TheBendPointStaysOnTheOwnSideAndWithinTheCourt) {
  gestures->Press({0, -8}).DragTo({-6.5f, -1}, 0.15f).DragTo({-2, 3}, 0.15f);
  Play();
  EXPECT_EQ(you->Swipe().side, "Left");
  EXPECT_EQ(you->Swipe().upOrDown, "Up");
  // The finger went out to x -6.5 and up to y 3, yet the bend point is held at -5.5 and -2.5. The
  // finger is still down here, which is why the gesture line is visible until the release below.
  EXPECT_LE(you->Swipe().swipeMostExtreme.y, -2.5f);
  EXPECT_GE(you->Swipe().swipeMostExtreme.x, -5.5f);
  EXPECT_FLOAT_EQ(you->Swipe().swipeMostExtreme.y, -2.5f);
  EXPECT_FLOAT_EQ(you->Swipe().swipeMostExtreme.x, -5.5f);
  EXPECT_TRUE(you->Nodes().gestureLine->enabled());
  EXPECT_EQ(you->Nodes().gestureLine->points.size(), 20u);
  EXPECT_EQ(you->Nodes().gestureLine->points.front(), you->Swipe().swipeStart);
  gestures->Release();
  Play();
  backend.RunFrames(1);
  EXPECT_FALSE(you->Nodes().gestureLine->enabled());
}

TEST_F(MovementTest, TheGesturesSideAndDirection) {
  struct Case {
    Vec2 from, to;
    const char* side;
    const char* upOrDown;
  } cases[] = {
      {{0.2f, -8}, {2, -6}, "Right", "Up"},
      {{0.2f, -8}, {-2, -6}, "Left", "Up"},
      // Within 0.8 of the start sideways, the half of the court decides.
      {{0.6f, -8}, {0.3f, -5}, "Right", "Up"},
      {{-0.6f, -8}, {-0.3f, -5}, "Left", "Up"},
      // Going down, the way the finger moved sideways decides.
      {{0.2f, -8}, {-0.5f, -10}, "Left", "Down"},
      {{-0.6f, -8}, {-0.3f, -9.5f}, "Right", "Down"},
  };
  // The same sideways move from -0.6 to -0.3 reads Left on the way up, because of the half it is
  // on, and Right on the way down, because the finger moved right.
  for (const Case& c : cases) {
    gestures->Press(c.from).DragTo(c.to, 0.1f).Release();
    Play();
    EXPECT_EQ(you->Swipe().side, c.side) << c.to.x << "," << c.to.y;
    EXPECT_EQ(you->Swipe().upOrDown, c.upOrDown) << c.to.x << "," << c.to.y;
  }
}

TEST_F(MovementTest, TheOtherDevicesTargetsAndSwings) {
  Movement* other = parts.opponent;
  other->ReceiveMovementPositionFromEnemy({1, 6}, 1);
  EXPECT_EQ(other->Motion().opponentTargetPos, (Vec2{1, 6}));
  EXPECT_FLOAT_EQ(other->Stats().movementSpeed, 6.0f);
  // The second argument selects the pace: 1 sets 6, 0 goes back to 3.45, and 7 leaves the current
  // pace alone. The 6 set before this call makes that visible.
  other->ReceiveMovementPositionFromEnemy({2, 6}, 7);
  EXPECT_FLOAT_EQ(other->Stats().movementSpeed, 6.0f);
  other->ReceiveMovementPositionFromEnemy({2, 6}, 0);
  EXPECT_FLOAT_EQ(other->Stats().movementSpeed, 3.45f);
  other->node()->localPosition = {0, 8};
  // The ball is at a smaller x than the figure, which selects the right-hand swing; the swing
  // falls back to state 0 within 0.2 seconds.
  other->EnemyHitAnimations({-1, 7});
  EXPECT_EQ(other->Nodes().handsAnimator->GetInteger("State"), other->Looks().rightSideHandState);
  backend.RunFor(0.2);
  EXPECT_EQ(other->Nodes().handsAnimator->GetInteger("State"), 0);
  other->Victory();
  EXPECT_TRUE(other->States().celebrating);
  EXPECT_EQ(other->Nodes().trophy->localScale, (Vec2{0.87f, 0.77f}));
  other->EnemyHitAnimations({1, 7});
  EXPECT_EQ(other->Nodes().handsAnimator->GetInteger("State"), 3);  // still cheering
  other->ResetCharacter(true);
  EXPECT_TRUE(other->isBot);
  EXPECT_FALSE(other->States().celebrating);
  EXPECT_FALSE(other->Nodes().trophy->activeSelf());
}

namespace {
// Notes the order of the drag calls it receives and ignores their positions.
struct ScrollRecorder : Component, DragReceiver {
  std::vector<std::string> calls;
  void OnBeginDrag(Vec2) override { calls.push_back("begin"); }
  void OnDrag(Vec2) override { calls.push_back("drag"); }
  void OnEndDrag(Vec2) override { calls.push_back("end"); }
};
}  // namespace

TEST(InputChecker, ADragOnACardScrollsTheMenuTwoLevelsUp) {
  World world;
  Node* menu = world.CreateNode("scrollMenu", &world.uiRoot());
  auto* scroll = menu->AddComponent<ScrollRecorder>();
  Node* content = world.CreateNode("content", menu);
  Node* card = world.CreateNode("card", content);
  // The checker sits on the card and the receiver two parents above it, so the calls must climb
  // past content, which receives no drags itself.
  auto* checker = card->AddComponent<InputChecker>();
  checker->OnBeginDrag({1, 1});
  checker->OnDrag({2, 1});
  checker->OnEndDrag({3, 1});
  EXPECT_EQ(scroll->calls, (std::vector<std::string>{"begin", "drag", "end"}));
  // An element without a menu above it ignores the drag.
  auto* lone = world.CreateNode("lone")->AddComponent<InputChecker>();
  // There is no result to compare: the call has to return normally when no receiver is found.
  lone->OnDrag({0, 0});
}
