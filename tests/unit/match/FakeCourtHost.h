/*
 * Stands in for the court's host: tests set the plain fields that the queries answer from, and the
 * court's notifications are stored or counted for the test to read afterwards. Nothing resets the
 * records, so they build up over the life of the object.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Words.h"
#include "game/CourtHost.h"

// The court's host in a test: who plays as the test sets it, and a record of what the court
// told it.
struct FakeCourtHost : CourtHost {
  struct GameEnd {
    std::string winner;
    int yourScore = 0, opponentScore = 0, scoreLimit = 0;
    bool playingAgainstBot = false;
  };
  int currentHallIndex = 0;
  int opponentTrophies = 0;
  std::string opponentName = std::string(words::kOpponent);
  bool master = true;
  bool touchOverInterface = false;
  int gameEndCount = 0;
  GameEnd lastGameEnd;
  std::vector<std::string> minigameEnds;
  int minigameShots = 0;
  std::vector<std::string> botMessages;

  // Only the opponent's name and trophies are known; another player or another kind of info gets
  // an empty value.
  DataValue GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const override {
    if (player != words::kOpponent) return DataValue();
    if (wantedInfo == words::kInfoName) return DataValue(opponentName);
    if (wantedInfo == words::kInfoTrophy) return DataValue(opponentTrophies);
    return DataValue();
  }
  int GetCurrentHall() const override { return currentHallIndex; }
  bool IsMasterClient() const override { return master; }
  bool IsTouchOverUIObject(Vec2) const override { return touchOverInterface; }
  void OnGameEnd(std::string_view winner, int you, int opponent, int limit, bool bot) override {
    // Each end replaces the one before, so only the count reveals a repeated report.
    lastGameEnd = {std::string(winner), you, opponent, limit, bot};
    ++gameEndCount;
  }
  void EndMinigame(std::string_view reason, int win) override {
    // Reason and result share one string: "abc" with 1 is kept as "abc:1".
    minigameEnds.push_back(std::string(reason) + ":" + std::to_string(win));
  }
  void MinigameShotMade() override { ++minigameShots; }
  void MessageFromBot(std::string_view type) override { botMessages.emplace_back(type); }
};
