#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/CourtHost.h"

class Random;

// The court's host in a headless match, where no flow controller runs: a bot match in a hall,
// this device leading it, the opponent shown with its name and trophies. It keeps the match's
// end and the bot's lines. The bot chooses its line as the game's chat does (one of the lines
// of the moment, drawn from the world's random source), so a headless match draws the same
// numbers as one in the game; with no chat pack here the line is only kept, not shown.
class HeadlessCourtHost : public CourtHost {
 public:
  // How a match ended.
  struct GameEnd {
    std::string winner;
    int yourScore = 0;
    int opponentScore = 0;
    int scoreLimit = 0;
    bool playingAgainstBot = false;
  };

  explicit HeadlessCourtHost(Random& random) : random_(random) {}

  int currentHallIndex = 0;
  int opponentTrophies = 0;
  std::string opponentName = "Bot";
  // Matches ended, and the last end.
  int gameEndCount = 0;
  GameEnd lastGameEnd;
  // The bot's lines, in order.
  std::vector<std::string> botLines;

  // CourtHost: the opponent's name and trophies, this hall, this device leading, no interface
  // on the court; the match's end and the bot's lines are kept, minigames go nowhere.
  DataValue GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const override;
  int GetCurrentHall() const override { return currentHallIndex; }
  bool IsMasterClient() const override { return true; }
  bool IsTouchOverUIObject(Vec2) const override { return false; }
  void OnGameEnd(std::string_view winner, int yourScore, int opponentScore, int scoreLimit,
                 bool playingAgainstBot) override;
  void EndMinigame(std::string_view, int) override {}
  void MinigameShotMade() override {}
  void MessageFromBot(std::string_view type) override;

  // The bot's lines for a kind of moment ("PlayerScored", "PlayerWon", "BotWon", "StartMatch");
  // none in the footage build.
  static std::vector<std::string_view> BotLinesFor(std::string_view type);

 private:
  Random& random_;
};
