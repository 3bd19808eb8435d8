// The tutorial's phases on the game's own world: refused swipes show the corrective line and grow
// the text, events that do not match the phase's trigger are ignored, the tap timer and its skip,
// the step past "WrapUp1", and the source a first and a later completion leave the hall with.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/GameWorld.h"
#include "common/Log.h"
#include "flow/TutorialManager.h"
#include "platform/engine/HeadlessBackend.h"
#include "services/DataManager.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class TutorialPhasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameWorldOptions o;
    o.seed = 5;
    o.menus = true;
    game = std::make_unique<GameWorld>(o);
    backend = std::make_unique<HeadlessBackend>(game->world());
    game->Build();
    backend->RunFrames(5, kFrame);
    tutorial = TutorialManager::instance;
    ASSERT_NE(tutorial, nullptr);
    tutorial->StartTutorial();
    // The robot's short wait hands on to the welcome by itself.
    Frames(60 * 2 + 6);
    ASSERT_EQ(tutorial->currentTutorialPhase, "Welcome0");
  }
  void TearDown() override {
    backend.reset();
    game.reset();
  }
  // Moves the tutorial on to a phase as its normal advance from the one before would.
  void Reach(const std::string& phase) {
    auto at = std::find(tutorial->tutorialPhases.begin(), tutorial->tutorialPhases.end(), phase);
    ASSERT_NE(at, tutorial->tutorialPhases.begin()) << phase;
    tutorial->currentTutorialPhase = *std::prev(at);
    tutorial->UpdateTutorialPhase("");
    ASSERT_EQ(tutorial->currentTutorialPhase, phase);
  }
  void Frames(int n) { backend->RunFrames(n, kFrame); }

  std::unique_ptr<GameWorld> game;
  std::unique_ptr<HeadlessBackend> backend;
  TutorialManager* tutorial = nullptr;
};
}  // namespace

TEST_F(TutorialPhasesTest, RefusedSwipesShowTheCorrectionLargerEachTimeUntilTheNextAdvance) {
  struct Case {
    const char* phase;
    const char* reason;
    const char* line;
    const char* guide;   // the swipe guide shown with the correction
    float afterAdvance;  // the next phase's font size
    const char* next;
  } cases[] = {
      {"Curve1", "NotEnoughCurve", "Swipe in a curve", "SwipeGuideCurve2", 50, "CurveFeedback"},
      {"Curve1", "OutOfRange", "Swipe near the ball", "SwipeGuideCurve2", 50, "CurveFeedback"},
      {"Special4", "OutOfRange", "Swipe near the ball", "SwipeGuideSwipeAndHold", 55, "Special5"},
      // No guide of its own: the phase's stays.
      {"Special4", "NotSpecial", "Swipe and hold", "SwipeGuideSwipeAndHold", 55, "Special5"},
      {"HitBall", "OutOfRange", "Swipe near the ball", "SwipeGuideSwipe2", 55, "HitFeedback"},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.phase) + "/" + c.reason;
    Reach(c.phase);
    EXPECT_FLOAT_EQ(tutorial->message().fontSize, 50.0f) << label;
    // Each consecutive correction adds 5, up to 25.
    const float sizes[] = {55, 60, 65, 70, 75, 75, 75};
    for (float size : sizes) {
      tutorial->TutorialOnShotFailed(c.reason);
      EXPECT_EQ(tutorial->currentTutorialPhase, c.phase) << label;
      EXPECT_EQ(tutorial->message().text, c.line) << label;
      EXPECT_FLOAT_EQ(tutorial->message().fontSize, size) << label;
      EXPECT_EQ(tutorial->handGuideClip, c.guide) << label;
      EXPECT_EQ(tutorial->currentPhaseOverride, c.reason) << label;
    }
    // Only the correction's own words are coloured, all in the action colour.
    ASSERT_FALSE(tutorial->message().highlights.empty()) << label;
    for (const auto& [word, colour] : tutorial->message().highlights) {
      EXPECT_LT(word, 4) << label;
      EXPECT_EQ(colour, tutorial->tutorialTextActionColor) << label;
    }
    // The player's hit moves the phase on and the text is back to the next phase's size.
    tutorial->TutorialOnHit();
    EXPECT_EQ(tutorial->currentTutorialPhase, c.next) << label;
    EXPECT_TRUE(tutorial->currentPhaseOverride.empty()) << label;
    EXPECT_FLOAT_EQ(tutorial->continousMistakes, 0.0f) << label;
    EXPECT_FLOAT_EQ(tutorial->message().fontSize, c.afterAdvance) << label;
  }
}

TEST_F(TutorialPhasesTest, EventsThatAreNotThePhasesTriggerAreIgnored) {
  struct Case {
    const char* phase;
    const char* trigger;
    const char* next;
  } cases[] = {
      {"Serve", "YourHit", "Served"},       {"Served", "BotHit", "GetReady"},
      {"GetReady", "TableHit", "HitBall"},  {"Curve1", "YourHit", "CurveFeedback"},
      {"Special0", "TableHit", "Special1"}, {"Special5", "BotHit", "RobotLose0"},
      {"Welcome1", "Tap", "Welcome2"},
  };
  for (const Case& c : cases) {
    Reach(c.phase);
    EXPECT_EQ(tutorial->nextPhaseTriggeredBy, c.trigger) << c.phase;
    const std::string trigger = c.trigger;
    if (trigger != "YourHit") tutorial->TutorialOnHit();
    if (trigger != "BotHit") tutorial->TutorialOnBotHit();
    if (trigger != "TableHit") tutorial->TutorialOnTableHit();
    EXPECT_EQ(tutorial->currentTutorialPhase, c.phase);
    if (trigger == "YourHit") tutorial->TutorialOnHit();
    if (trigger == "BotHit") tutorial->TutorialOnBotHit();
    if (trigger == "TableHit") tutorial->TutorialOnTableHit();
    if (trigger == "Tap") {
      tutorial->TutorialSkipText();
      Frames(1);
    }
    EXPECT_EQ(tutorial->currentTutorialPhase, c.next) << c.phase;
  }
  // Nothing moves a tutorial that is not running.
  tutorial->tutorialOn = false;
  tutorial->currentTutorialPhase = "Serve";
  tutorial->UpdateTutorialPhase("");
  tutorial->TutorialOnShotFailed("OutOfRange");
  EXPECT_EQ(tutorial->currentTutorialPhase, "Serve");
  EXPECT_TRUE(tutorial->currentPhaseOverride.empty());
}

TEST_F(TutorialPhasesTest, TheTapTimerRunsOutAfterItsTimeOrATapEndsItAtOnce) {
  // "Let's quickly go over the controls!": six words, 1 + 0.45 s a word.
  Reach("Welcome2");
  EXPECT_TRUE(tutorial->timerBarShown);
  EXPECT_NEAR(tutorial->phaseTimer, 3.7f, 1e-4f);
  Frames(60 * 3 + 36);  // 3.6 s
  EXPECT_EQ(tutorial->currentTutorialPhase, "Welcome2");
  EXPECT_NEAR(tutorial->TimerFraction(), 3.6f / 3.7f, 0.01f);
  Frames(12);
  EXPECT_EQ(tutorial->currentTutorialPhase, "Serve");
  EXPECT_FALSE(tutorial->timerBarShown);

  Reach("Welcome2");
  Frames(10);
  tutorial->TutorialSkipText();
  Frames(1);
  EXPECT_EQ(tutorial->currentTutorialPhase, "Serve");
}

TEST_F(TutorialPhasesTest, LeavingWrapUp0ShowsWrapUp2sLine) {
  Reach("WrapUp0");
  EXPECT_EQ(tutorial->message().text, "Well done! You're clearly ready!");
  tutorial->TutorialSkipText();
  Frames(1);
  EXPECT_EQ(tutorial->currentTutorialPhase, "WrapUp2");
  EXPECT_EQ(tutorial->message().text, "You can always come back to train with me..");
  EXPECT_EQ(tutorial->nextPhaseTriggeredBy, "Tap");
}

TEST_F(TutorialPhasesTest, TheFirstCompletionLeavesAsTutorialFirstAndALaterOneAsTutorial) {
  DeviceSettings& settings = *game->world().settings();
  EXPECT_EQ(settings.GetInt(DataManager::completedTutorialPref, 0), 0);
  for (const char* source : {"TutorialFirst", "Tutorial"}) {
    LogCapture log;
    Reach("WrapUp4");
    tutorial->TutorialSkipText();
    Frames(1);
    EXPECT_FALSE(tutorial->tutorialOn) << source;
    EXPECT_EQ(tutorial->nextPhaseTriggeredBy, "Complete") << source;
    EXPECT_TRUE(log.Contains(std::string("False ") + source + " Menu")) << source;
    EXPECT_EQ(settings.GetInt(DataManager::completedTutorialPref, 0), 1) << source;
    Frames(120);
    // Started again, the list holds the names twice; advancing follows the first of each.
    tutorial->StartTutorial();
    EXPECT_EQ(tutorial->currentTutorialPhase, "Wait");
  }
  EXPECT_EQ(tutorial->tutorialPhases.size(), 27u * 3u);
}
