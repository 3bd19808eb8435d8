/*
 * Runs the whole tutorial on a headless game with an automatic player and checks that it ends,
 * visits the listed phases and stores its completion. MenuGame builds the world and settles it for
 * five frames before the test starts the tutorial. The test then steps one frame at a time and
 * records the phase after each step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/GameWorld.h"
#include "flow/GameManager.h"
#include "flow/TutorialManager.h"
#include "match/AutoPlayer.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "services/DataManager.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The game with its menus, offline, on the headless backend.
struct MenuGame {
  explicit MenuGame(uint64_t seed) : game(Options(seed)) {
    backend = std::make_unique<HeadlessBackend>(game.world());
    game.Build();
    backend->RunFrames(5, kFrame);
  }
  static GameWorldOptions Options(uint64_t seed) {
    GameWorldOptions o;
    o.seed = seed;
    o.menus = true;
    return o;
  }
  // Declared before the backend, which is built on this game's world, so it is destroyed after it.
  GameWorld game;
  std::unique_ptr<HeadlessBackend> backend;
};
}  // namespace

TEST(TutorialPlay, TheAutomaticPlayerPlaysItThroughAndItIsStoredAsCompleted) {
  MenuGame g(11);
  TutorialManager& tutorial = *TutorialManager::instance;
  tutorial.StartTutorial();
  auto* player = g.game.world().CreateBehaviour<AutoPlayer>("AutoPlayer", nullptr);
  player->skill = 1.0f;
  player->armSpecials = true;
  std::set<std::string> seen;
  // At most 18000 frames, 300 simulated seconds, so a stuck tutorial ends in a failed check and
  // not an endless loop.
  for (int frame = 0; frame < 60 * 300 && tutorial.tutorialOn; ++frame) {
    g.backend->RunFrames(1, kFrame);
    seen.insert(tutorial.currentTutorialPhase);
  }
  EXPECT_FALSE(tutorial.tutorialOn) << "stuck in " << tutorial.currentTutorialPhase;
  for (const char* phase : {"Wait", "Welcome0", "Serve", "HitBall", "Curve1", "Special4",
                            "Special5", "RobotLose0", "RobotLose1", "WrapUp0", "WrapUp4"})
    EXPECT_TRUE(seen.count(phase)) << phase;
  EXPECT_EQ(g.game.world().settings()->GetInt(DataManager::completedTutorialPref, 0), 1);
}
