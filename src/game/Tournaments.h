#pragma once

#include <string>
#include <string_view>

#include "game/TournamentRules.h"

// The tournaments: their screen, and the matches played in one.
class Tournaments : public TournamentRules {
 public:
  // A tournament match started (the stage is marked as begun).
  virtual void OnTournamentMatchStart() = 0;
  // The opponent's half of the bracket arrived ("Fake" for a bot's invented one).
  virtual void OnReceiveHistoryFromOpponent(std::string_view text) = 0;
  // The player's stored half of the bracket for "You"; empty text for any other side.
  virtual std::string GetTournamentData(std::string_view side) const = 0;
  // A tournament match ended.
  virtual void OnTournamentMatchEnd(std::string_view winner, int yourScore, int opponentScore) = 0;
  // A tournament search could not start ("NotReady") or its connection dropped ("Disconnect").
  virtual void ReturnToTournamentScreen(std::string_view reason) = 0;
  // Opens the tournament screen, or closes it when open.
  virtual void OpenCloseTournamentScreen() = 0;
};
