// Special shots: the bar, the seventeen launches and what they leave on the returner.
#include <cmath>

#include "MatchFixture.h"
#include "game/AudioManager.h"
#include "match/BallScript.h"
#include "match/GestureScript.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"

namespace {
// Plays rallies by hand: both helpers call HandleBallHit from wherever the ball is, so no gesture,
// flight or bot decision has to happen between two hits. A negative speed makes the hit a special,
// and the move number then chooses which one.
struct SpecialTest : MatchFixture {
  Movement* you = nullptr;
  Movement* other = nullptr;
  SpecialTest() {
    you = parts.you;
    other = parts.opponent;
    EnterBotMatch();
    // The bot's own decisions stay out of these tests: its hits are played by hand.
    other->isBot = false;
  }
  // A normal return by the local player toward the far landing zone.
  void YouHit(float speed = 1.8f, int move = 0) {
    // A hit passes the turn to the other side, so tests must alternate YouHit and BotHit. Out of
    // turn the assertion fails and the helper returns without hitting, while the test itself goes
    // on.
    ASSERT_TRUE(score->IsItMyTurn());
    score->HandleBallHit(score->CarrierPosition(), {0.5f, 2.7f}, {1.5f, 0.5f}, speed, move, 3,
                         "You");
  }
  // A hit by the bot, in this device's coordinates.
  void BotHit(float speed = 1.8f, int move = 0) {
    ASSERT_FALSE(score->IsItMyTurn());
    score->HandleBallHit(score->CarrierPosition(), {-0.5f, -2.7f}, {-1.5f, -0.5f}, speed, move, 0,
                         "Bot");
  }
  int Requests(std::string_view what) { return sounds.Count(what); }
  // Gives the colour of the first slot named "Head", or clear when there is none, so a figure
  // without that slot fails a comparison with white.
  Color HeadColor(Movement* m) {
    for (const auto& slot : m->Looks().spriteSlots)
      if (slot.part == "Head") return slot.sprite->color;
    return Color::Clear();
  }
};
}  // namespace

TEST_F(SpecialTest, ABarOfFiveNeedsFiveNormalHitsAndSpecialsDoNotFillIt) {
  you->Looks().selectedMove = 0;  // a move that needs 5 hits
  score->UpdateSpecial();
  ASSERT_EQ(score->Bar().specialMaxBars, 5);
  // The check comes before the hit, so it sees 0 to 4 hits and must find the bar not ready each
  // time; the fifth hit fills it. The bot's hits keep the turns alternating and add nothing to
  // this bar.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_FALSE(score->IsSpecialReady()) << "after " << i - 1 << " hits";
    YouHit();
    BotHit();
  }
  EXPECT_TRUE(score->IsSpecialReady());
  EXPECT_EQ(score->Nodes().specialBarAnimator->GetInteger("State"), 1);
  EXPECT_TRUE(sounds.WasRequested("clip:specialBarFull"));
  // Firing empties the bar; the special hit itself adds nothing.
  score->UsedSpecial();
  YouHit(-2.9f, 0);
  EXPECT_EQ(score->Bar().specialBars, 0);
  EXPECT_EQ(score->Nodes().specialBarAnimator->GetInteger("State"), 0);
  // The displayed fill eases toward the segments.
  score->Bar().specialBars = 2;
  // Two of five segments make a scale of 0.4. Two seconds of frames let the easing come within
  // 0.01 of it.
  backend.RunFor(2.0);
  EXPECT_NEAR(score->Nodes().specialBarFill->localScale.x, 0.4f, 0.01f);
}

TEST_F(SpecialTest, TheBarFollowsTheEquippedMovesRequirementAndColour) {
  you->Looks().selectedMove = 5;  // the laser needs 7
  // Writing the selected move directly leaves the bar as it was; this call derives its size,
  // colour and dividers from the move.
  score->UpdateSpecial();
  EXPECT_EQ(score->Bar().specialMaxBars, 7);
  EXPECT_EQ(score->Nodes().specialBarFill->GetComponent<Sprite>()->color,
            Color::FromHex("#ff3b5c"));
  int shown = 0;
  // Hidden dividers stay among the children, so only the active ones are counted: one for each hit
  // the move needs.
  for (const auto& d : score->Nodes().specialBarDividers->children()) shown += d->activeSelf();
  EXPECT_EQ(shown, 7);
}

// What the economy changes on the court goes through the court's dressing.
TEST_F(SpecialTest, TheCourtsDressingTakesTheMoveTheRingAndClearsTheGlue) {
  CourtDressing& dressing = *score;
  // Set through the dressing, the move updates the bar by itself; no call of UpdateSpecial is
  // needed as it is when the field is written directly.
  dressing.SetYourSelectedMove(5);  // the laser needs 7
  EXPECT_EQ(you->Looks().selectedMove, 5);
  EXPECT_EQ(score->Bar().specialMaxBars, 7);
  EXPECT_EQ(score->SpecialBarColor(), Color::FromHex("#ff3b5c"));
  dressing.SetYourRangeRingColor(Color::FromHex("#40e0d0"));
  EXPECT_EQ(you->Looks().currentRangeRingColor, Color::FromHex("#40e0d0"));
  score->SpawnGlueSplat({1, -7});
  ASSERT_TRUE(score->IsInGlue({1, -7}));
  // The glue has to be gone at once: no frame runs between this call and the check, unlike after a
  // point, where the splats dissolve first.
  dressing.ClearGlue();
  EXPECT_FALSE(score->IsInGlue({1, -7}));
}

TEST_F(SpecialTest, IceFiredByTheBotFreezesYouAtYourNextHitUntilTheOneAfter) {
  YouHit();
  // The ice travels on the ball. The return takes it off the ball and puts it on the figure that
  // struck it.
  BotHit(-2.6f, 2);
  EXPECT_TRUE(score->Effects().ballIsFrozen);
  EXPECT_FALSE(you->States().characterFrozen);  // nothing happens until the ball is returned
  YouHit();
  EXPECT_TRUE(you->States().characterFrozen);
  EXPECT_FALSE(score->Effects().ballIsFrozen);
  EXPECT_EQ(HeadColor(you), you->Looks().frozenColor);
  EXPECT_TRUE(sounds.WasRequested("clip:freeze"));
  BotHit();
  EXPECT_TRUE(you->States().characterFrozen);  // the bot's plain return leaves it as it is
  // The figure's own next hit ends the freeze, giving the head its white colour back along with a
  // sound and a burst of particles.
  YouHit();
  EXPECT_FALSE(you->States().characterFrozen);
  EXPECT_TRUE(sounds.WasRequested("clip:unfreeze"));
  EXPECT_EQ(HeadColor(you), Color::White());
  EXPECT_GT(you->Nodes().unfreezeParticles->totalEmitted, 0);
}

TEST_F(SpecialTest, ACursedBallWeakensTheReturnBy35PercentForASpecialAnd20Otherwise) {
  YouHit();
  // Speed depends on how far the ball is from the figure. The ball is placed once and no frame
  // runs before the cursed measurements, so the curse is what changes between them.
  score->Nodes().ballHolder->localPosition = you->Position() + Vec2{0.3f, 0.3f};
  you->Looks().selectedMove = 4;
  auto speedOf = [&](bool super) {
    you->Shot().shotType = super ? "Super" : "Normal";
    float s = you->CalculateHitSpeed();
    // The type is put back after measuring, so that an armed special does not carry over into the
    // hits that follow.
    you->Shot().shotType = "Normal";
    return s;
  };
  float super = speedOf(true), normal = speedOf(false);
  BotHit(-2.65f, 15);
  ASSERT_TRUE(score->Effects().ballIsCursed);
  EXPECT_FLOAT_EQ(speedOf(true), super * 0.65f);
  EXPECT_FLOAT_EQ(speedOf(false), normal * 0.8f);
  // The curse breaks on the return and is gone from the ball.
  YouHit();
  EXPECT_FALSE(score->Effects().ballIsCursed);
  EXPECT_TRUE(sounds.WasRequested("clip:curseHit"));
  EXPECT_GT(score->Nodes().ballScript->curseBreak->totalEmitted, 0);
}

TEST_F(SpecialTest, TheTitansActivatingShotUsesOneOfItsTwoShots) {
  // The move grants two shots and the activating hit already counts as the first, so one is left.
  YouHit(-2.75f, 16);
  EXPECT_TRUE(you->States().characterTitan);
  EXPECT_EQ(you->States().titanShotsLeft, 1);
  Particles* rage = you->Nodes().rightHandHolder->Find("RageParticles")->GetComponent<Particles>();
  EXPECT_TRUE(rage->emitting);
  EXPECT_TRUE(
      you->Nodes().leftHandHolder->Find("RageParticles")->GetComponent<Particles>()->emitting);
  // Both hands burn, but the grunt is asked for once for the figure, not once for each hand.
  EXPECT_EQ(Requests("titanGrunt:Male"), 1);
  BotHit();
  EXPECT_TRUE(you->States().characterTitan);  // the other side's hits cost nothing
  YouHit();                                   // the one powered shot
  EXPECT_FALSE(you->States().characterTitan);
  // Using up the last shot ends the state, stops the particles and plays the closing sound.
  EXPECT_EQ(you->States().titanShotsLeft, 0);
  EXPECT_FALSE(rage->emitting);
  EXPECT_TRUE(sounds.WasRequested("clip:titanEnd"));
}

TEST_F(SpecialTest, APointEndsTheTitanSilently) {
  YouHit(-2.75f, 16);
  ASSERT_TRUE(you->States().characterTitan);
  // A point clears the state and the remaining shot together, but without the sound that follows
  // when the last shot is used up.
  score->Score(score->LocalRole());
  EXPECT_FALSE(you->States().characterTitan);
  EXPECT_EQ(you->States().titanShotsLeft, 0);
  EXPECT_FALSE(sounds.WasRequested("clip:titanEnd"));
}

TEST_F(SpecialTest, TwoGlueSplatsSlowTheFigureOnlyOnce) {
  YouHit();
  BotHit(-2.52f, 6);
  // Figure and ball are moved to one place before the return, because the splat appears where the
  // ball is struck and the figure must be standing in it.
  you->node()->localPosition = {1, -7};
  score->Nodes().ballHolder->localPosition = {1, -7};
  YouHit();  // the glue lands where the return was struck
  ASSERT_TRUE(score->IsInGlue({1, -7}));
  score->SpawnGlueSplat({1.5f, -7});
  int shown = 0;
  for (const auto& s : score->Nodes().glueHolder->children()) shown += s->activeSelf();
  EXPECT_EQ(shown, 2);  // the second splat is a copy of the first
  // Two splats half a unit apart still give 0.28, not 0.28 * 0.28 = 0.0784. The second call shows
  // that asking again does not slow the figure further either.
  EXPECT_FLOAT_EQ(you->GlueFactor(0.016f), 0.28f);
  EXPECT_FLOAT_EQ(you->GlueFactor(0.016f), 0.28f);
  EXPECT_FLOAT_EQ(other->GlueFactor(0.016f), 1.0f);  // far from any splat
  EXPECT_GT(Requests("glueStep"), 0);
  // A point dissolves the splats half a second later.
  score->Score(score->LocalRole());
  // Right after the point the splat is still there, playing its closing animation; the 0.6 s run
  // next outlasts the half second it takes.
  EXPECT_EQ(score->Nodes().glueHolder->children().front()->GetComponent<Animator>()->currentClip(),
            "GlueDespawn");
  backend.RunFor(0.6);
  EXPECT_FALSE(score->IsInGlue({1, -7}));
}

TEST_F(SpecialTest, StunAndShrinkStrikeTheReturnerAndEndAtItsNextHit) {
  // Here the local player fires and the other figure suffers: the effect waits on the ball and
  // strikes when that figure returns it.
  YouHit(-2.1f, 8);
  BotHit();
  EXPECT_TRUE(other->States().characterStunned);
  EXPECT_TRUE(other->Nodes().stunEffect->activeSelf());
  EXPECT_TRUE(sounds.WasRequested("clip:meteoriteBreak"));
  YouHit(-2.67f, 11);
  // One hit does two things: it ends the stun from the previous exchange and takes on the
  // shrinking that this ball carries.
  BotHit();
  EXPECT_FALSE(other->States().characterStunned);
  EXPECT_TRUE(other->States().characterShrunk);
  EXPECT_EQ(other->Nodes().figureAnimator->currentClip(), "Shrink");
  YouHit();
  // This ball carries nothing, so the hit ends the shrinking and leaves no new effect behind.
  BotHit();
  EXPECT_FALSE(other->States().characterShrunk);
  EXPECT_EQ(other->Nodes().figureAnimator->currentClip(), "Unshrink");
}

// Every move, fired by the bot: its name on the ball, its head, its flags and its sound.
TEST_F(SpecialTest, EachMoveLaunchesWithItsOwnLook) {
  // What the ball should show for a move. Only the snake has a curve effect of its own, and only
  // the laser, eagle, aimed shot and rocket have a speed effect. The last row is the titan, which
  // changes the figure and leaves the ball's name at "Default".
  struct Case {
    int move;
    const char* name;
    const char* speedEffect;
    const char* curveEffect;
  };
  const Case cases[] = {
      {0, "Bolt", "Default", "Default"},         {1, "Snake", "Default", "Snake"},
      {2, "Ice", "Default", "Default"},          {3, "TriShot", "Default", "Default"},
      {4, "Fireball", "Default", "Default"},     {5, "Laser", "Laser", "Default"},
      {6, "Glue", "Default", "Default"},         {7, "Eagle", "Eagle", "Default"},
      {8, "Asteroid", "Default", "Default"},     {9, "Sonic", "Default", "Default"},
      {10, "AimedShot", "AimedShot", "Default"}, {11, "Shrink", "Default", "Default"},
      {12, "Shuriken", "Default", "Default"},    {13, "Cannonball", "Default", "Default"},
      {14, "Rocket", "Rocket", "Default"},       {15, "Cursed", "Default", "Default"},
      {16, "Default", "Default", "Default"},
  };
  BallScript* ball = score->Nodes().ballScript;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    YouHit();
    // The log is emptied after the local player's hit, so a sound found below belongs to the bot's
    // launch and not to an earlier pass.
    sounds.Clear();
    BotHit(-2.5f, c.move);
    EXPECT_TRUE(score->Effects().ballIsSpecial);
    EXPECT_EQ(score->Effects().currentSpecialMove, c.name);
    EXPECT_EQ(score->Effects().currentSpeedEffect, c.speedEffect);
    EXPECT_EQ(score->Effects().currentCurveEffect, c.curveEffect);
    EXPECT_TRUE(sounds.WasRequested("super:" + std::to_string(c.move)));
    EXPECT_EQ(ball->trail->emitting, c.move == 16);  // the plain trail only without an effect
    // All the effects are looked at for each move, not just its own, so a look left over from the
    // pass before is caught. An effect may lack a head but must have at least one particle system.
    for (int i = 0; i < BallScript::kEffectCount; ++i) {
      const auto& effect = ball->moveEffects[static_cast<size_t>(i)];
      if (effect.head) {
        EXPECT_EQ(effect.head->activeSelf(), i == c.move);
      }
      EXPECT_EQ(effect.particles.front()->emitting, i == c.move);
    }
    // The titan's name on the ball is "Default", so its flash cannot be built from the name like
    // the others and is spelled out.
    std::string flash = c.move == 16 ? "specialFlashTitan" : std::string("specialFlash") + c.name;
    EXPECT_EQ(ball->launchFlashSprite->picture, flash);
    EXPECT_EQ(ball->shurikenEffect->activeSelf(), c.move == 12);
    EXPECT_EQ(ball->decoy1->activeSelf(), c.move == 3);
    EXPECT_EQ(ball->laserLine->enabled(), c.move == 5);
    EXPECT_EQ(other->States().characterTitan, c.move == 16);
  }
  // The titan shot spent its first shot at once.
  EXPECT_EQ(other->States().titanShotsLeft, 1);
  // A normal shot clears the look.
  YouHit();
  EXPECT_EQ(score->Effects().currentSpecialMove, "Default");
  EXPECT_FALSE(score->Effects().ballIsSpecial);
  EXPECT_TRUE(ball->trail->emitting);
  EXPECT_EQ(ball->launchFlashSprite->picture, "launchFlash");
}

TEST_F(SpecialTest, TheLaserEagleAimedShotAndCannonFollowTheShot) {
  BallScript* ball = score->Nodes().ballScript;
  // The laser: ten points along the bend and one far beyond the landing point.
  YouHit(-4.49f, 5);
  Vec2 l = score->Path().currentLaunchPoint, k = score->Path().currentCurvePoint,
       m = score->Path().mainContacti;
  const auto& points = ball->laserLine->points;
  ASSERT_EQ(points.size(), 11u);
  // Index 3 lies at 0.3 of the curve, so the points advance in steps of a tenth. The last one, at
  // index 10, is the direction from the bend to the landing point stretched to 20 units.
  EXPECT_EQ(points[3], ScoreHandler::QuadraticCurve(l, k, m, 0.3f));
  EXPECT_EQ(points[10], (m - k).Normalized() * 20.0f);
  backend.RunFrames(6, 0.05f);  // 0.3 s: swelling done, fading
  EXPECT_NEAR(ball->laserLine->startWidth, 0.2f, 1e-4f);
  BotHit();
  EXPECT_FALSE(ball->laserLine->enabled());

  YouHit(-3.6f, 7);
  k = score->Path().currentCurvePoint;
  m = score->Path().mainContacti;
  // Points from the landing point back toward the bend; the eagle starts 12 units out along it.
  Vec2 u = (k - m).Normalized();
  EXPECT_TRUE(ball->eagleEffect->activeSelf());
  EXPECT_LT(Vec2::Distance(ball->eagleEffect->localPosition, m + u * 12.0f), 1e-4f);
  // Turns the direction into degrees and adds a quarter turn. For example, a direction straight
  // down, (0, -1), has an angle of -90 and so gives a rotation of 0.
  float turn = std::atan2(u.y, u.x) * 57.29578f + 90.0f;
  EXPECT_NEAR(ball->eagleEffect->localRotation, turn, 1e-3f);
  BotHit();

  YouHit(-2.79f, 10);
  // The direction u is still the one from the eagle's shot. It fits here because YouHit sends each
  // shot with the same curve and landing points. Subtracting it puts the mark 4 units past the
  // landing point, on the side away from the bend.
  EXPECT_LT(
      Vec2::Distance(ball->aimedShotMark->localPosition, score->Path().mainContacti - u * 4.0f),
      1e-4f);
  BotHit();

  YouHit(-2.88f, 13);
  Vec2 dir = score->Path().ballDirection;
  // The fire is turned by the same formula, but from the ball's direction of flight instead of the
  // line between bend and landing point.
  EXPECT_NEAR(ball->cannonFireHolder->localRotation, std::atan2(dir.y, dir.x) * 57.29578f + 90.0f,
              1e-3f);
  EXPECT_TRUE(ball->cannonFire->emitting);
  BotHit();

  YouHit(-2.9f, 0);
  // The angle of the flash is not fixed, so the check covers its range of half a turn.
  EXPECT_GE(ball->boltFlash->localRotation, 0.0f);
  EXPECT_LE(ball->boltFlash->localRotation, 180.0f);
}

TEST_F(SpecialTest, TriShotDecoysFollowOneOfThreeLayouts) {
  bool right = false, split = false, left = false;
  // The layout changes from shot to shot, so many are fired to see all three. If they were equally
  // likely, the chance of missing one in 60 shots would be under one in a billion.
  for (int i = 0; i < 60; ++i) {
    YouHit(-2.52f, 3);
    float a = score->Flight().decoyBall1x, b = score->Flight().decoyBall2x;
    // Both decoys lie to the right: the first 1.5 to 2.5 out and the second as far again beyond
    // it, so between 3 and 5.
    if (a > 0 && b > a) {
      right = true;
      EXPECT_GE(a, 1.5f);
      EXPECT_LE(a, 2.5f);
      EXPECT_GE(b - a, 1.5f);
      EXPECT_LE(b - a, 2.5f);
    } else if (a > 0 && b < 0) {
      split = true;
      EXPECT_GE(b, -2.0f);
      EXPECT_LE(b, -1.5f);
    } else {
      // Whatever fits neither case above ends up here too, so these checks also catch a layout
      // that is none of the three.
      left = true;
      EXPECT_LE(a, -1.5f);
      EXPECT_LT(b, a);
    }
    BotHit();
  }
  EXPECT_TRUE(right && split && left);
}

TEST_F(SpecialTest, TheShurikenSpinsWithItsOwnSoundUntilTheBounce) {
  YouHit(-2.36f, 12);
  EXPECT_TRUE(sounds.WasRequested("spin:shuriken"));
  EXPECT_TRUE(score->Nodes().ballScript->shurikenEffect->activeSelf());
  // Frames run until the ball touches down, because it is the bounce that hides the shuriken
  // again.
  ASSERT_TRUE(RunUntil([&] { return score->HasHitMainContact(); }, 3.0));
  EXPECT_FALSE(score->Nodes().ballScript->shurikenEffect->activeSelf());
}

TEST_F(SpecialTest, HoldingChargesTheLineInTheMovesColour) {
  GestureScript* gestures = world.CreateBehaviour<GestureScript>("gestures", nullptr);
  score->Bar().specialBars = score->Bar().specialMaxBars;
  // Hold and drag together last 0.37 s, so the charge is visible but the special is not armed. The
  // finger stays down, which keeps the line there to be read.
  gestures->Press({0, -7.5f}).Hold(0.35f).DragTo({0, -6.5f}, 0.02f);
  ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 2.0));
  // The line starts in the move's colour, as opaque as the charge (0.4 and a third of the
  // charge, which is partway between 0.3 s and 0.4 s of holding), and fades out at its end.
  const Line* line = you->Nodes().gestureLine;
  // The expected colour borrows the line's own alpha, so this compares only red, green and blue;
  // the alpha has its own bounds below, 0.5 and 0.73.
  EXPECT_EQ(line->startColor, score->SpecialBarColor().WithAlpha(line->startColor.a));
  EXPECT_GT(line->startColor.a, 0.4f + 0.3f / 3.0f);
  EXPECT_LT(line->startColor.a, 0.4f + 0.99f / 3.0f);
  EXPECT_EQ(line->endColor.a, 0.0f);
  EXPECT_EQ(you->Shot().shotType, "Normal");  // not yet held for 0.4 s
  // The charging sound starts during the hold, before the special is armed.
  EXPECT_TRUE(sounds.WasRequested("swipingSuper:start"));
  gestures->Release();
  ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 1.0));
}

TEST_F(SpecialTest, AutomaticArmingArmsAtTheTouch) {
  GestureScript* gestures = world.CreateBehaviour<GestureScript>("gestures", nullptr);
  you->Shot().specialActivationType = "SpecAcAuto";
  score->Bar().specialBars = score->Bar().specialMaxBars;
  // A touch of 0.05 s is far too short to arm by holding, so the arming must come from the
  // activation type and the full bar.
  gestures->Press({0, -7.5f}).Hold(0.05f);
  ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 1.0));
  EXPECT_EQ(you->Shot().shotType, "Super");
  EXPECT_TRUE(sounds.WasRequested("clip:specialActivated"));
  gestures->Release();
  ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 1.0));
}

TEST_F(SpecialTest, TheChargedSwipeSoundStopsWhenTheFingerLifts) {
  // The log shows only what was requested. With the audio manager present, the test can read
  // whether the source is really playing and how loud.
  auto* audio = world.CreateBehaviour<AudioManager>("AudioManager", nullptr);
  GestureScript* gestures = world.CreateBehaviour<GestureScript>("gestures", nullptr);
  score->Bar().specialBars = score->Bar().specialMaxBars;
  // The hold passes the 0.4 s needed for arming, and the finger is still down when the source is
  // read.
  gestures->Press({0, -7.5f}).Hold(0.45f).DragTo({0, -6.5f}, 0.02f);
  ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 2.0));
  EXPECT_TRUE(audio->swipingSuperSource->isPlaying());
  EXPECT_NEAR(audio->swipingSuperSource->volume, 0.4f * 0.99f, 1e-4f);
  gestures->Release();
  ASSERT_TRUE(RunUntil([&] { return gestures->Done(); }, 1.0));
  // One more frame runs after the release before the source is expected to be silent.
  backend.RunFrames(1);
  EXPECT_FALSE(audio->swipingSuperSource->isPlaying());
}

TEST_F(SpecialTest, GlueFromTheOtherDeviceLandsWhereItsHitWasReceived) {
  YouHit(-2.52f, 6);
  // The other device reports its hit in its own coordinates: mirrored here.
  score->HandleBallHit({1.2f, -7.4f}, {0.5f, -2.7f}, {1.5f, -0.5f}, 1.8f, 0, 3, "Opponent");
  // The reported strike at (1.2, -7.4) becomes (1.2, 7.4) here. The second check makes sure that
  // no splat lies at the unmirrored place.
  EXPECT_TRUE(score->IsInGlue({1.2f, 7.4f}));
  EXPECT_FALSE(score->IsInGlue({1.2f, -7.4f}));
}

TEST_F(SpecialTest, HandEffectsAreChosenByNameAndCopiedToTheLeftHandOnce) {
  you->HandleHandParticles("Spark", true);
  auto effect = [](Node* holder, const char* name) {
    return holder->Find(name)->GetComponent<Particles>();
  };
  EXPECT_TRUE(effect(you->Nodes().rightHandHolder, "SparkParticles")->emitting);
  // Choosing one effect by name leaves the others in the same hand off.
  EXPECT_FALSE(effect(you->Nodes().rightHandHolder, "RageParticles")->emitting);
  EXPECT_TRUE(effect(you->Nodes().leftHandHolder, "SparkParticles")->emitting);
  // The count is taken after the first call has made the copies. The later call for "All" must
  // reuse them; copying again would raise the number of children.
  size_t copies = you->Nodes().leftHandHolder->children().size();
  EXPECT_EQ(copies, you->Nodes().rightHandHolder->children().size());
  you->HandleHandParticles("All", false);
  EXPECT_FALSE(effect(you->Nodes().leftHandHolder, "SparkParticles")->emitting);
  EXPECT_EQ(you->Nodes().leftHandHolder->children().size(), copies);  // copied only the first time
}
