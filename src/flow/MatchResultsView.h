#pragma once

#include <array>
#include <string>

#include "platform/engine/Color.h"

// What the waiting screen shows around the end of a match: the result and its winner, the
// trophy change, the lobby's controls and the results strip of this meeting. The match end
// decides it; the waiting screen draws it.
struct MatchResultsView {
  // One dot of the results strip.
  struct Dot {
    bool shown = false;
    float size = 0.0f;  // width and height
    Color color = Color::White();
  };
  static constexpr int kDots = 10;
  static constexpr float kNewestDotSize = 18.0f;
  static constexpr float kDotSize = 15.0f;

  // The result: "5-3", "You won!" or "You lost" in green or red, and the winner's holder.
  bool resultsShown = false;
  std::string resultText;
  std::string resultDescText;
  Color resultDescColor = Color::White();
  bool yourAvatarWinnerShown = false;
  bool opponentAvatarWinnerShown = false;
  bool globeShown = true;
  bool avatarLevelHoldersShown = false;

  // The trophy change: "+30<sprite=3>" in green or "-30<sprite=3>" in red.
  bool addTrophyShown = false;
  std::string addTrophyAmount;
  Color addTrophyColor = Color::White();

  // Lobby controls.
  bool rematchButtonShown = false;
  std::string rematchText;
  std::string rematchCostText;
  bool rematchButtonYourRequest = false;
  bool rematchButtonOpponentRequest = false;
  bool rematchButtonHallChangedCooldown = false;
  bool leaveButtonShown = false;
  bool continueButtonShown = false;
  bool opponentLeftShown = false;
  bool opponentProfileAccessShown = false;
  bool lobbyItemChangingShown = false;
  bool hallChangeArrowsShown = false;
  bool ingameLeaveButtonShown = false;

  // The speech bubbles over the two players (a quick message's text).
  bool messageFromYouShown = false;
  std::string messageFromYouText;
  bool messageFromOpponentShown = false;
  std::string messageFromOpponentText;

  // The results strip: dots 0 to 9 (the newest result at dot 9) and the win counts.
  bool gameHistoryShown = false;
  std::array<Dot, kDots> gameHistoryDots{};
  std::string gameHistoryYourScores;
  std::string gameHistoryOpponentScores;

  // Colours of the scene.
  Color waitingScreenResultGreen = Color::FromBytes(120, 230, 120);
  Color waitingScreenResultRed = Color::FromBytes(255, 110, 110);
  Color addTrophyColorGreen = Color::FromBytes(120, 230, 120);
  Color addTrophyColorRed = Color::FromBytes(255, 110, 110);
  Color gameHistoryBlueColor = Color::FromBytes(64, 150, 255);
  Color gameHistoryRedColor = Color::FromBytes(255, 70, 90);
};
