/*
 * Checks the rules around the rally: who serves, when a point or the match is won, what the hall's
 * mode allows, and what the player is told meanwhile. Tests enter a hall through OnEnterHall or
 * EnterBotMatch, change the score or let game time pass, then read the Rally and Setup state, the
 * texts on the nodes and the calls counted by the fake host. Entering a hall starts a timed ball
 * placement, so tests about serving wait for ballResetDone or a visible ball first. The last test
 * builds its own worlds to check what survives one of them.
 */
#include "MatchFixture.h"
#include "common/Court.h"
#include "game/TimeText.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"

namespace {
struct RallyRulesTest : MatchFixture {
  bool MatchPointShownAt(int you, int opponent) {
    // Without this the text of an earlier case would still be there and a case that announces
    // nothing would seem to match.
    score->Nodes().announcementText->text.clear();
    score->Rally().yourScore = you;
    score->Rally().opponentScore = opponent;
    score->ResetBall(-1.0f);  // instant: the whole placement runs now
    return score->Nodes().announcementText->text == "Match point";
  }
};
}  // namespace

// Winning takes 5 points and a lead of two. At 4-3 the next point makes 5-3 and wins, so it is
// announced; at 4-4 it makes 5-4 and play goes on. At 5-4 the leader can finish with 6-4, but at
// 5-5 neither side can.
TEST_F(RallyRulesTest, MatchPointIsCalledOnlyWhenOneSideCanWinWithTheNextPoint) {
  struct Case {
    int you, opponent;
    bool shown;
  } cases[] = {{4, 4, false}, {4, 3, true},  {3, 4, true},  {5, 4, true},
               {4, 5, true},  {3, 3, false}, {0, 0, false}, {5, 5, false}};
  for (const Case& c : cases)
    EXPECT_EQ(MatchPointShownAt(c.you, c.opponent), c.shown) << c.you << "-" << c.opponent;
}

TEST_F(RallyRulesTest, FiveFourPlaysOnAndSixFourEndsTheMatchOnce) {
  EnterBotMatch();
  score->Rally().yourScore = 4;
  score->Rally().opponentScore = 4;
  score->Score(score->LocalRole());  // 5-4
  EXPECT_TRUE(score->IsGameOn());
  // Between points a ResetBall sequence places the ball again; once the match is won, none may be
  // left running, as checked further down.
  EXPECT_TRUE(score->IsSequenceRunning("ResetBall"));
  EXPECT_EQ(court.host.gameEndCount, 0);
  score->Score(score->LocalRole());  // 6-4
  EXPECT_FALSE(score->IsGameOn());
  EXPECT_EQ(court.host.gameEndCount, 1);
  EXPECT_EQ(court.host.lastGameEnd.winner, "You");
  EXPECT_EQ(court.host.lastGameEnd.yourScore, 6);
  EXPECT_EQ(court.host.lastGameEnd.opponentScore, 4);
  EXPECT_EQ(court.host.lastGameEnd.scoreLimit, 5);
  EXPECT_TRUE(court.host.lastGameEnd.playingAgainstBot);
  EXPECT_FALSE(score->IsBallShown());
  EXPECT_FALSE(score->IsSequenceRunning("ResetBall"));
  // The side that lost is named on purpose: if a second result got through, it would change the
  // recorded winner as well as the count.
  score->Win("Opponent");  // the match is over: nothing happens
  EXPECT_EQ(court.host.gameEndCount, 1);
  EXPECT_EQ(court.host.lastGameEnd.winner, "You");
}

TEST_F(RallyRulesTest, FiveThreeWinsAndTheOpponentCanWinToo) {
  EnterBotMatch();
  score->Rally().yourScore = 3;
  score->Rally().opponentScore = 4;
  score->Score(score->OpponentRole());
  EXPECT_FALSE(score->IsGameOn());
  EXPECT_EQ(court.host.lastGameEnd.winner, "Opponent");
  EXPECT_EQ(score->RequestScore("Opponent"), 5);
  EXPECT_EQ(score->RequestScore("You"), 3);
  // A role other than the two sides has no score and reads as 0.
  EXPECT_EQ(score->RequestScore("Bot"), 0);
}

TEST_F(RallyRulesTest, HoldingTheServeFiveSecondsLosesThePoint) {
  EnterBotMatch();
  ASSERT_TRUE(score->IsItMyTurn());
  ASSERT_TRUE(score->IsBallShown());
  // EnterBotMatch returns once the ball is placed, so the five seconds start about here: 4.9 is
  // just short of the limit and another 0.2 passes it.
  backend.RunFor(4.9);
  EXPECT_EQ(score->Rally().opponentScore, 0);
  backend.RunFor(0.2);
  EXPECT_EQ(score->Rally().opponentScore, 1);
  EXPECT_EQ(score->Nodes().pointText->text, "You missed the serve");
  // The colour belongs to the side that gains the point, not the one that made the mistake.
  EXPECT_EQ(score->Nodes().pointText->color, ScoreHandler::kFailReasonOpponentColor);
  EXPECT_EQ(score->Rally().servingTurn, "Opponent");
  EXPECT_TRUE(score->IsBallInHand());
}

TEST_F(RallyRulesTest, ABotThatHoldsItsServeLosesThePoint) {
  EnterBotMatch();
  // Whoever wins a point serves the next one, so a point for the opponent is the shortest way to
  // its serve.
  score->Score(score->OpponentRole());  // the serve goes to the bot
  ASSERT_TRUE(RunUntil([&] { return score->Rally().ballResetDone; }));
  ASSERT_EQ(score->Rally().servingTurn, "Opponent");
  backend.RunFor(5.1);
  EXPECT_EQ(score->Rally().yourScore, 1);
  EXPECT_EQ(score->Nodes().pointText->text, "Opponent missed the serve");
  EXPECT_EQ(score->Nodes().pointText->color, ScoreHandler::kFailReasonYourColor);
}

TEST_F(RallyRulesTest, APersonsIdleServeIsJudgedOnTheirOwnDevice) {
  court.host.master = false;  // the master (the other device) serves first
  score->OnEnterHall("Normal", false, true, true, false);
  ASSERT_EQ(score->Rally().servingTurn, "Opponent");
  ASSERT_TRUE(RunUntil([&] { return score->Rally().ballResetDone; }));
  // Six seconds are past the five-second limit, so a local verdict would have shown up in one of
  // the scores.
  backend.RunFor(6.0);
  EXPECT_EQ(score->Rally().yourScore + score->Rally().opponentScore, 0);
}

TEST_F(RallyRulesTest, WhoServesFirst) {
  struct Case {
    bool master, rematch, firstMatch, lastWinner;
    const char* server;
  } cases[] = {
      {true, false, true, false, "You"},  // the master serves a first match
      {false, false, true, false, "Opponent"},
      {true, true, true, true, "You"},        // a first match ignores the last result
      {true, true, false, true, "Opponent"},  // a rematch: the loser serves
      {false, true, false, false, "You"},
  };
  // In a first match being master decides, and in a rematch the last result does. The last case
  // shows that master no longer counts there: this device is not master but lost, so it serves.
  for (const Case& c : cases) {
    court.host.master = c.master;
    score->Rally().lastWinner = c.lastWinner;
    score->OnEnterHall("Normal", c.rematch, c.firstMatch, true, false);
    EXPECT_EQ(score->Rally().servingTurn, c.server)
        << c.master << c.rematch << c.firstMatch << c.lastWinner;
    EXPECT_EQ(score->IsItMyTurn(), std::string(c.server) == "You");
  }
}

TEST_F(RallyRulesTest, APlayerWithoutWinningsAlwaysServesFirstAgainstTheBot) {
  for (int i = 0; i < 20; ++i) {
    score->OnEnterHall("Normal", false, true, true, true);
    EXPECT_EQ(score->Rally().servingTurn, "You");
  }
  // With winnings the first server is drawn at random. An even draw over 200 entries averages 100
  // with a standard deviation of about 7, so the bounds of 60 and 140 leave ample room for chance
  // while still catching a one-sided choice.
  court.record.winnings = 500;
  int local = 0;
  for (int i = 0; i < 200; ++i) {
    score->OnEnterHall("Normal", false, true, true, true);
    local += score->Rally().servingTurn == "You";
  }
  EXPECT_GT(local, 60);
  EXPECT_LT(local, 140);
}

TEST_F(RallyRulesTest, HallEntrySetsTheModesRulesAndPace) {
  court.halls.ballSpeedClass = 2;
  score->OnEnterHall("Normal", false, true, true, true);
  EXPECT_FLOAT_EQ(score->Setup().hallSpeedDecreaser, 1.0f);
  EXPECT_EQ(world.app().targetFrameRate, 60);
  EXPECT_TRUE(score->Setup().gameModeRules.hasTable);
  EXPECT_EQ(score->CarrierPosition(), (Vec2{0, -7}));
  score->OnEnterHall("Targets", false, true, false, false);
  // The hall's speed class is still 2, so the drop from 1.0 to 0.9 comes from this entry and not
  // from the hall.
  EXPECT_FLOAT_EQ(score->Setup().hallSpeedDecreaser, 0.9f);
  EXPECT_FALSE(score->Setup().gameModeRules.hasTable);
  EXPECT_FALSE(score->Setup().gameModeRules.allowServes);
  EXPECT_FALSE(score->Nodes().specialBarUI->activeSelf());
  EXPECT_FALSE(parts.opponent->node()->activeSelf());
  EXPECT_EQ(score->Rally().servingTurn, "You");
  for (const char* mode : {"Robots", "Tutorial", "Tournament"}) {
    GameModeRules rules = GameModeRules::ForMode(mode);
    EXPECT_TRUE(rules.fixToTable && rules.allowServes && rules.allowSpecialShot && rules.hasTable)
        << mode;
  }
  GameModeRules bagHunt = GameModeRules::ForMode("BagHunt");
  // Both flags have to be off for this to hold, since either one alone would make the expression
  // true.
  EXPECT_FALSE(bagHunt.fixToTable || bagHunt.allowSpecialShot);
  // The limit differs from the usual 5, so finding it in the rally proves that it was taken from
  // the tournament's rules.
  court.tournaments.scoreLimit = 3;
  score->OnEnterHall("Tournament", false, true, true, true);
  EXPECT_EQ(score->Rally().scoreLimit, 3);
}

TEST_F(RallyRulesTest, TheServerWaitsForTheOtherDeviceToEnter) {
  court.host.master = true;
  score->OnEnterHall("Normal", false, true, true, false);
  // A placement needs 4.83 seconds at most, so after 8 the ball can be held back only by the other
  // device not having entered.
  backend.RunFor(8.0);
  EXPECT_FALSE(score->IsBallShown());
  score->EnteredHall();
  backend.RunFrames(2);
  EXPECT_TRUE(score->Setup().opponentHasEnteredHall);
  ASSERT_TRUE(RunUntil([&] { return score->IsBallShown(); }, 6.0));
  // Without forcing, the ball appears 3.5 + 1.33 s after the placement starts.
  EXPECT_TRUE(score->Nodes().servingIndicator->activeSelf());
}

TEST_F(RallyRulesTest, TheServePlacementTakesItsWaitsAndCanBeForced) {
  EnterBotMatch();
  score->Score(score->LocalRole());
  double start = world.clock().time;
  ASSERT_TRUE(RunUntil([&] { return score->Rally().ballResetDone; }));
  // After a point the placement takes 2.33 seconds in all; the tolerance of 0.05 is three frames
  // at 60 a second.
  EXPECT_NEAR(world.clock().time - start, 1.0 + 1.33, 0.05);
  score->Score(score->LocalRole());
  // Half a second is well inside the 2.33, so the forced placement has to cut short one that is
  // still under way.
  backend.RunFor(0.5);
  EXPECT_FALSE(score->Rally().ballResetDone);
  score->CancelBallResetAndForceToPlay();
  EXPECT_TRUE(score->Rally().ballResetDone);
  EXPECT_TRUE(score->IsBallShown());
  EXPECT_FALSE(score->Nodes().servingIndicator->activeSelf());  // a forced serve shows no indicator
}

TEST_F(RallyRulesTest, TooEarlyOnlyForAnIncomingBallNotYetBounced) {
  EnterBotMatch();
  // These fields together describe a return on its way to the local player that has not landed
  // yet. Setting the main contact further down is enough to silence the message.
  score->Rally().ballInHand = false;
  score->Rally().ballIsServe = false;
  score->Rally().hasHitMainContact = false;
  score->Rally().yourTurn = true;
  score->Nodes().ballHolder->localPosition = {0, -1};
  score->HandleMissFeedback("TooEarly");
  EXPECT_EQ(score->Nodes().hitFeedbackText->text, "too early");
  score->Nodes().hitFeedbackText->text.clear();
  score->Rally().hasHitMainContact = true;
  score->HandleMissFeedback("TooEarly");
  EXPECT_EQ(score->Nodes().hitFeedbackText->text, "");
  score->HandleMissFeedback("Miss");
  score->HandleMissFeedback("Miss");
  // The two TooEarly calls before add nothing to this count; it comes from the Miss calls alone.
  EXPECT_EQ(score->Rally().missesAmount, 2);
}

TEST_F(RallyRulesTest, TheSilentOpponentPanelCountsDown) {
  court.host.master = false;
  score->OnEnterHall("Normal", false, true, true, false);
  ASSERT_TRUE(RunUntil([&] { return score->EnemyForfeit() >= 9.9f; }, 12.0));
  EXPECT_FALSE(score->Nodes().forfeitPanel->activeSelf());
  // The panel is still hidden near 10 seconds of silence and must be up by 11.5.
  ASSERT_TRUE(RunUntil([&] { return score->EnemyForfeit() >= 11.5f; }, 3.0));
  EXPECT_TRUE(score->Nodes().forfeitPanel->activeSelf());
  EXPECT_EQ(score->Nodes().forfeitTitleText->text, "Trying to reach the opponent..");
  EXPECT_EQ(score->Nodes().forfeitTimerText->text,
            timetext::FloatIntoTime(90 - score->EnemyForfeit(), true));
  // The countdown runs from 90 seconds: with 11.5 gone 78.5 are left, and the fraction is dropped.
  EXPECT_EQ(score->Nodes().forfeitTimerText->text, "1m 18s");
  // The opponent's serve arrives: the panel goes.
  score->HandleBallHit({0, 7}, {0.5f, 2.8f}, {0.5f, 2.6f}, 1.2f, 0, 3, "Opponent");
  EXPECT_FALSE(score->Nodes().forfeitPanel->activeSelf());
  EXPECT_FLOAT_EQ(score->EnemyForfeit(), 0.0f);
}

TEST_F(RallyRulesTest, LosingFocusShowsTheResumeScreenUntilTwoSecondsAfterReturning) {
  EnterBotMatch();
  // The game's flow hands the app's focus on to the court.
  score->HandleLeaveApp();
  backend.RunFrames(1);
  EXPECT_TRUE(score->Nodes().resumeScreen->activeSelf());
  score->HandleReturnApp();
  // After 1.5 seconds the screen must still stand; the next 0.6 bring the total to 2.1, just past
  // the two seconds.
  backend.RunFor(1.5);
  EXPECT_TRUE(score->Nodes().resumeScreen->activeSelf());
  backend.RunFor(0.6);
  EXPECT_FALSE(score->Nodes().resumeScreen->activeSelf());
}

TEST_F(RallyRulesTest, HurryUpAfterTwentyHits) {
  EnterBotMatch();
  // The entry leaves the ball in hand, and a hit from there would be a serve; clearing the flag
  // makes this a return in a long rally.
  score->Rally().ballInHand = false;
  score->Rally().onlineCurrentRoundHitCount = 20;
  score->HandleBallHit(score->CarrierPosition(), {0.5f, 2.8f}, court::kNoCurve, 1.2f, 0, 2, "You");
  EXPECT_EQ(score->Nodes().announcementText->text, "Hurry up!");
  // The hit is added to the 20 set above.
  EXPECT_EQ(score->GetHitCount(), 21);
}

// The running court is the world's: it goes with its world, and a court built after it starts
// afresh whatever the first one was left with.
TEST(CourtWorld, TheRunningCourtGoesWithItsWorldAndTheNextStartsAfresh) {
  // Declared outside the block because both worlds are built on its ports and it has to outlive
  // each of them.
  FakeCourt court;
  {
    World world{3};
    HeadlessBackend backend{world};
    MatchScene::Parts parts = MatchScene::Build(world, court.Ports());
    EXPECT_EQ(ScoreHandler::instance, parts.score);
    EXPECT_EQ(ScoreHandler::YourMovementScript(), parts.you);
    backend.RunFrames(1);
    // Leaves the first court with settings unlike a new one's, no table and no serves, so anything
    // carried over would be seen in the second.
    parts.score->OnEnterHall("Targets", false, true, true, true);
    parts.score->Rally().lastWinner = true;
  }
  // Leaving the block destroyed the world, and the global access to the court has to be cleared
  // with it rather than point at a court that is gone.
  EXPECT_EQ(ScoreHandler::instance, nullptr);
  EXPECT_EQ(ScoreHandler::YourMovementScript(), nullptr);
  World world{3};
  HeadlessBackend backend{world};
  MatchScene::Parts parts = MatchScene::Build(world, court.Ports());
  EXPECT_FALSE(parts.score->Setup().playingOnline);
  EXPECT_FALSE(parts.score->Rally().lastWinner);
  EXPECT_TRUE(parts.score->Setup().gameModeRules.hasTable &&
              parts.score->Setup().gameModeRules.allowServes);
}
