#pragma once

#include <string>

// What the minigame card shows, kept by the flow controller and drawn by the minigame screens:
// the chosen minigame, its price or the free attempt, what it pays or the Robots scores, and
// after an attempt the coins won (counting up after a jackpot) or the score, with the leave and
// replay buttons once their delay has run.
struct MinigameView {
  // "Targets", "Robots" or "BagHunt"; empty before any.
  std::string selectedMinigameMode;
  // An attempt has been started and not yet left.
  bool phasedInMinigame = false;
  // The card is shown (its entry face before an attempt, its results face after one).
  bool cardShown = false;
  bool resultsFace = false;
  // The entry face: price and kind, the free holder, the information.
  bool priceHolderShown = true;
  bool freeHolderShown = false;
  int price = 0;
  std::string priceKind;  // "Currency" or "SpecialCurrency"
  bool prizeInfoShown = false;
  bool scoreInfoShown = false;
  bool infoHolderShown = false;
  std::string targetsWinUpToText;
  std::string robotsLastScoreText = "0";
  std::string robotsHiscoreText = "0";
  // The results face.
  bool prizeHolderShown = false;
  bool scoreHolderShown = false;
  std::string minigameWinningsText;
  float winningsScale = 1.0f;
  std::string robotScoreText;
  bool buttonsShown = false;
  // The skip button of an attempt, shown until its first shot.
  bool skipButtonShown = false;
};
