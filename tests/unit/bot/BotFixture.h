#pragma once

#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "match/BotLinks.h"
#include "match/MatchLinks.h"
#include "match/MatchScene.h"
#include "match/MatchSounds.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

// A fresh court on the fake clock whose opponent is the bot; the player's record and the bot's
// inputs are set before the hall is entered.
struct BotFixture : ::testing::Test {
  World world{5};
  HeadlessBackend backend{world};
  MatchScene::Parts parts;
  ScoreHandler* score = nullptr;
  Movement* bot = nullptr;

  BotFixture() {
    MatchLinks::Reset();
    BotLinks::Reset();
    MatchSounds::SetRecording(true);
    ScoreHandler::lastWinner = false;
    parts = MatchScene::Build(world);
    score = parts.score;
    bot = parts.opponent;
    backend.RunFrames(1);
  }
  ~BotFixture() override { MatchSounds::SetRecording(false); }

  // The local player's record and the opponent's shown trophies.
  void Record(int64_t wins, int64_t games, int64_t winnings, int trophies, int hall = 0,
              int streak = 0) {
    BotLinks::state().gamesWon = wins;
    BotLinks::state().gamesPlayed = games;
    BotLinks::state().currentWinstreak = streak;
    MatchLinks::state().winnings = winnings;
    parts.game->opponentTrophyAmount = trophies;
    parts.game->currentHallIndex = hall;
  }
  // Enters a normal bot match.
  void Enter() { score->OnEnterHall("Normal", false, true, true, true); }
};
