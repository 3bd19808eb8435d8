#pragma once

#include <gtest/gtest.h>

#include "FakeCourt.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

// A fresh court on the fake clock whose opponent is the bot; the player's record and the bot's
// inputs are set before the hall is entered.
struct BotFixture : ::testing::Test {
  FakeCourt court;  // outlives the world, whose court asks it
  World world{5};
  HeadlessBackend backend{world};
  MatchScene::Parts parts;
  ScoreHandler* score = nullptr;
  Movement* bot = nullptr;

  BotFixture() {
    parts = MatchScene::Build(world, court.Ports());
    score = parts.score;
    bot = parts.opponent;
    backend.RunFrames(1);
  }

  // The local player's record and the opponent's shown trophies.
  void Record(int64_t wins, int64_t games, int64_t winnings, int trophies, int hall = 0,
              int streak = 0) {
    court.record.gamesWon = wins;
    court.record.gamesPlayed = games;
    court.record.currentWinStreak = streak;
    court.record.winnings = winnings;
    court.host.opponentTrophies = trophies;
    court.host.currentHallIndex = hall;
  }
  // Enters a normal bot match.
  void Enter() { score->OnEnterHall("Normal", false, true, true, true); }
};
