#include <cmath>

#include "BotFixture.h"
#include "game/AnimationCurve.h"
#include "game/CurveLibrary.h"

namespace {
using BotSetUp = BotFixture;
}  // namespace

// The difficulty follows the opponent's trophies, a seasoned player's streak and win rate, and
// the hall's floor; it stays within [0.02, 1].
TEST_F(BotSetUp, DifficultyFromTheRecordAndTrophies) {
  struct Case {
    int64_t wins, games;
    int trophies, hall, streak;
    float difficulty;
  } cases[] = {
      {0, 0, 0, 0, 0, 0.02f},      // a new player meets the weakest bot
      {0, 0, 200, 0, 0, 0.5f},     // trophies / 400
      {20, 40, 80, 0, 0, 0.2f},    // half of the games won adds nothing
      {20, 25, 80, 0, 0, 0.5f},    // 80 % won: + 0.3
      {5, 10, 0, 0, 2, 0.15f},     // half weight: 0.5 × 2 × 0.15
      {20, 40, 0, 0, 10, 0.5f},    // the streak adds at most 0.5
      {20, 40, 1200, 0, 0, 1.0f},  // capped at 1
      {0, 0, 0, 2, 0, 0.4f},       // hall 2's floor
      {0, 0, 0, 5, 0, 1.0f},       // from hall 5 on the bot is at full strength
      {3, 0, 100, 0, 0, 0.25f},    // wins without games played: no win rate, no NaN
  };
  for (const Case& c : cases) {
    Record(c.wins, c.games, 500, c.trophies, c.hall, c.streak);
    bot->UpdateBotBehaviour();
    EXPECT_NEAR(bot->Bot().botDifficulty, c.difficulty, 1e-5f)
        << c.wins << "/" << c.games << " trophies " << c.trophies << " hall " << c.hall;
    EXPECT_TRUE(std::isfinite(bot->Bot().botDifficulty));
  }
}

// A player who has never won anything gets the beginner's bot: it throws points, eases its
// shots and may fail after three hits; four wins end the easing.
TEST_F(BotSetUp, BeginnersGetTheEasedBot) {
  Record(0, 3, 0, 0);
  bot->UpdateBotBehaviour();
  EXPECT_TRUE(bot->Bot().botFirstGameLossActive);
  EXPECT_FLOAT_EQ(bot->Bot().botStarterEaser, 1.0f);
  EXPECT_EQ(bot->Bot().botForcedFailHitCount, 3);

  Record(2, 6, 300, 0);
  bot->UpdateBotBehaviour();
  EXPECT_FALSE(bot->Bot().botFirstGameLossActive);
  EXPECT_FLOAT_EQ(bot->Bot().botStarterEaser, 0.5f);
  EXPECT_EQ(bot->Bot().botForcedFailHitCount, 6);

  Record(4, 8, 300, 0);
  bot->UpdateBotBehaviour();
  EXPECT_FLOAT_EQ(bot->Bot().botStarterEaser, 0.0f);
  EXPECT_EQ(bot->Bot().botForcedFailHitCount, 1000);
}

// Miss thresholds round halves to the even integer; traits fall in their ranges; a weak bot
// reaches less far and reacts later.
TEST_F(BotSetUp, ThresholdsTraitsAndWeakBotFactors) {
  struct Case {
    int trophies;
    int threshold;
  } cases[] = {{100, 3}, {140, 5}, {400, 11}, {0, 2}};  // 2.5 → 2, 3.5 → 4, 10, 0.2 → 0
  for (const Case& c : cases) {
    Record(20, 40, 500, c.trophies);
    bot->UpdateBotBehaviour();
    EXPECT_EQ(bot->Bot().forcedMissTreshold, c.threshold) << c.trophies;
    float d = bot->Bot().botDifficulty, h = d / 2;
    EXPECT_GE(bot->Bot().botBehaviourCurve, 1.99f * h - 1e-6f);
    EXPECT_LE(bot->Bot().botBehaviourCurve, d);
    for (float t : {bot->Bot().botBehaviourReaction, bot->Bot().botBehaviourFidget,
                    bot->Bot().botBehaviourPrecision, bot->Bot().botBehaviourExtraMoves,
                    bot->Bot().botBehaviourCornerCamper, bot->Bot().botBehaviourTablePlayer}) {
      EXPECT_GE(t, 1.5f * h - 1e-6f);
      EXPECT_LE(t, d);
    }
    EXPECT_GE(bot->Bot().botBehaviourChat, 0.1f);
    EXPECT_GE(bot->Bot().botBaseReactionTime, 0.1f);
  }
  Record(20, 40, 500, 8);  // difficulty 0.02
  bot->UpdateBotBehaviour();
  float weakReach = bot->Bot().botRangeFactor;
  float weakBlock = bot->Bot().botBlockSpecialMoveLikeliness;
  Record(20, 40, 500, 400);
  bot->UpdateBotBehaviour();
  EXPECT_LT(weakReach, bot->Bot().botRangeFactor);
  EXPECT_GT(weakBlock, bot->Bot().botBlockSpecialMoveLikeliness);
  EXPECT_NEAR(bot->Bot().botRangeFactor, 1.0f, 0.02f);
  EXPECT_NEAR(weakReach, 0.5f, 0.02f);
  EXPECT_NEAR(weakBlock, 0.05f, 0.002f);  // "botSpecEaser" × a weak-bot curve near 1
}

// Against a player without winnings the bot lets the ball go whenever the player does not
// lead; at a one-point lead it decides as usual; at two or more it never decides to miss.
TEST_F(BotSetUp, TheScoreSteersPlannedMisses) {
  Record(0, 0, 0, 200);
  Enter();
  struct Case {
    bool firstGameLoss;
    int you, opponent;
    bool longRally;
    bool miss;
  } cases[] = {
      {true, 0, 0, false, true},  {true, 2, 3, false, true},   {true, 1, 0, false, false},
      {true, 2, 0, false, false}, {true, 4, 1, true, false},   {false, 0, 0, false, false},
      {false, 3, 1, true, false}, {false, 1, 3, false, false},
  };
  for (const Case& c : cases) {
    bot->Bot().botFirstGameLossActive = c.firstGameLoss;
    score->Rally().yourScore = c.you;
    score->Rally().opponentScore = c.opponent;
    // Far from the planned-miss threshold; a long rally makes a random failure very likely.
    bot->Bot().forcedMissTreshold = 100;
    bot->Bot().hitsSinceLastForcedMiss = 0;
    bot->Bot().botForcedFailHitCount = c.longRally ? -1 : 1000;
    bool anyMiss = false;
    for (int i = 0; i < (c.longRally ? 30 : 1); ++i) {
      bot->OnHit(false, 0, "You");
      anyMiss = anyMiss || bot->Bot().botWillMissNext;
    }
    EXPECT_EQ(anyMiss, c.miss) << c.you << "-" << c.opponent;
    EXPECT_EQ(bot->Bot().botPhase, "Counter");
  }
  // A decided miss restarts the count and plans up to two extra wandering moves.
  score->Rally().yourScore = score->Rally().opponentScore = 0;
  bot->Bot().botFirstGameLossActive = true;
  bot->Bot().hitsSinceLastForcedMiss = 7;
  bot->OnHit(false, 0, "You");
  EXPECT_TRUE(bot->Bot().botWillMissNext);
  EXPECT_EQ(bot->Bot().hitsSinceLastForcedMiss, 0);
  EXPECT_GE(bot->Bot().botWillMissExtraMoves, 0);
  EXPECT_LE(bot->Bot().botWillMissExtraMoves, 2);
  // A point clears it.
  bot->OnScored("You", false);
  EXPECT_FALSE(bot->Bot().botWillMissNext);
}

// The precision range holds the bot to its planned spot unless the ball is behind it or the
// bot is frozen, stunned or shrunk.
TEST_F(BotSetUp, BotRangeFollowsPrecisionUnlessDisabled) {
  Record(20, 40, 500, 200);
  Enter();
  bot->node()->localPosition = {0, 7};
  score->Nodes().ballHolder->localPosition = {2.5f, 5.5f};
  score->Nodes().curveSimulatedTransform->localPosition = {};
  bot->Bot().botPrecisionRange = 1.0f;
  EXPECT_FALSE(bot->IsBallInBotRange());
  bot->Bot().botPrecisionRange = 100.0f;
  EXPECT_TRUE(bot->IsBallInBotRange());
  bot->Bot().botPrecisionRange = 1.0f;
  for (bool* state : {&bot->States().characterFrozen, &bot->States().characterStunned,
                      &bot->States().characterShrunk}) {
    *state = true;
    EXPECT_TRUE(bot->IsBallInBotRange());
    *state = false;
  }
  score->Nodes().ballHolder->localPosition = {2.5f, 8.0f};  // past the bot
  EXPECT_TRUE(bot->IsBallInBotRange());
  Vec2 r = bot->RandomizeEntry({1, 6}, 0.5f);
  EXPECT_LE(std::fabs(r.x - 1), 0.5f);
  EXPECT_LE(std::fabs(r.y - 6), 0.5f);
}

// Planned points become the figure's target one after another, clamped into its area.
TEST_F(BotSetUp, MovesRunInOrderInsideTheBotsArea) {
  Record(20, 40, 500, 200);
  Enter();
  backend.RunFor(0.1);
  bot->Bot().botFirstMoveCooldown = 0;
  bot->BotMovement("Chat");
  ASSERT_EQ(bot->Bot().botNextMoves.size(), 1u);
  EXPECT_FLOAT_EQ(bot->Bot().botNextMoves[0].y, 10.0f);
  ASSERT_TRUE(backend.RunUntil([&] { return bot->Bot().botNextMoves.empty(); }, 2.0));
  EXPECT_FLOAT_EQ(bot->Motion().opponentTargetPos.y, 10.0f);
  bot->BotMovement("Cc");
  EXPECT_EQ(bot->Bot().botPhase, "Cc");
  ASSERT_TRUE(backend.RunUntil([&] { return bot->Bot().botNextMoves.empty(); }, 2.0));
  EXPECT_FLOAT_EQ(bot->Motion().opponentTargetPos.y, 4.5f);  // near the net, clamped to the area
  EXPECT_GE(std::fabs(bot->Motion().opponentTargetPos.x), 1.0f);
  EXPECT_LE(std::fabs(bot->Motion().opponentTargetPos.x), 2.0f);
  bot->BotMovement("PlayerScored");
  EXPECT_TRUE(bot->Bot().botNextMoves.empty());
}

// Both tuning curves are authored data and fall: the weak-bot curve from 1 to 0, the miss curve
// from a bot that lets balls go readily to one that rarely does.
TEST_F(BotSetUp, TheTuningCurvesAreAuthoredAndFall) {
  ASSERT_NE(score->Curves().noobBotCurve, nullptr);
  ASSERT_NE(score->Curves().botMissCurve, nullptr);
  EXPECT_TRUE(CurveLibrary::Shared().Has("noobBotCurve"));
  EXPECT_TRUE(CurveLibrary::Shared().Has("botMissCurve"));
  EXPECT_NEAR(score->Curves().noobBotCurve->Evaluate(0.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(score->Curves().noobBotCurve->Evaluate(1.0f), 0.0f, 1e-5f);
  for (const AnimationCurve* curve : {score->Curves().noobBotCurve, score->Curves().botMissCurve}) {
    float last = curve->Evaluate(0.0f);
    for (int i = 1; i <= 50; ++i) {
      float v = curve->Evaluate(static_cast<float>(i) / 50.0f);
      EXPECT_LE(v, last + 1e-6f) << i;
      EXPECT_GE(v, 0.0f);
      last = v;
    }
  }
  EXPECT_GT(score->Curves().botMissCurve->Evaluate(0.02f),
            3.0f * score->Curves().botMissCurve->Evaluate(1.0f));
}

// A chatty bot answers the player's point through the court's host; its own points it does not
// comment.
TEST_F(BotSetUp, TheBotsChatGoesToTheHost) {
  Record(20, 40, 500, 200);
  Enter();
  bot->Bot().botBehaviourChat = 4.0f;  // 100 % of the time
  bot->OnScored("Opponent", false);
  EXPECT_TRUE(court.host.botMessages.empty());
  bot->OnScored("You", false);
  EXPECT_EQ(court.host.botMessages, (std::vector<std::string>{"PlayerScored"}));
}
