#pragma once

#include <gtest/gtest.h>

#include "FakeCourt.h"
#include "SoundLog.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

// A fresh world with the match scene built on the test's ports and one frame run, on the fake
// clock; the court's sounds are recorded.
struct MatchFixture : ::testing::Test {
  FakeCourt court;  // outlives the world, whose court asks it
  World world{7};
  HeadlessBackend backend{world};
  MatchScene::Parts parts;
  ScoreHandler* score = nullptr;
  SoundLog sounds;

  MatchFixture() {
    parts = MatchScene::Build(world, court.Ports());
    score = parts.score;
    sounds.Listen(score->sounds);
    backend.RunFrames(1);
  }

  // Enters a bot match in which the local player serves first (a player without winnings). The
  // bot stands still: these tests strike its returns themselves (the bot's own tests play it).
  void EnterBotMatch() {
    score->OnEnterHall("Normal", false, true, true, true);
    parts.opponent->isBot = false;
    ASSERT_TRUE(backend.RunUntil([&] { return score->Rally().ballResetDone; }, 10.0));
  }
  // Runs frames until the condition holds (at most the given game seconds).
  bool RunUntil(const std::function<bool()>& condition, double seconds = 10.0) {
    return backend.RunUntil(condition, seconds);
  }
};
