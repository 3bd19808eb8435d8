#pragma once

#include <string>
#include <vector>

#include "flow/GameEnd.h"

// The stakes of the running match, the results of this meeting and what the last match end
// decided, kept from the start of a match until the next return to the menu.
struct MatchEndState {
  // The last match end as the court handed it over.
  GameEnd lastGameEnd;
  bool betsTakenForMatch = false;     // the entry fee was taken at the start of this match
  bool betsGivenForMatch = false;     // the pot was shown on the waiting screen
  bool betsRewardedForMatch = false;  // the payout was done (it is never done twice)
  int openBet = 0;                    // the fee taken for the running match
  int trophiesTakenPrematch = 0;      // trophies taken at the start of a public match
  // The win streak before this match, incremented on a win.
  int currentWinstreak = 0;
  bool opponentLeft = false;
  // Results of this meeting, newest first ("You" or "Opponent"), and each side's wins.
  std::vector<std::string> gameHistory;
  int gameHistoryYourWinCount = 0;
  int gameHistoryOpponentWintCount = 0;
  // "GameEnd" while the reward sequence closes a public match's connection; "PrivateGameNotFound"
  // while a failed private join closes it.
  std::string customDisconnectCause;
  // The last reward sequence: the trophy change and whether the won bag found no slot.
  int trophyChange = 0;
  bool bagSlotsFull = false;
  // Set by a won match: the rate-the-game prompt comes with the next return to the menu.
  bool askForRateWhenReturingToMenu = false;
  // Seconds since the last interstitial video.
  float timeSinceLastMidroll = 0.0f;
};
