#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "screens/MatchScreensHooks.h"

class GameManager;

// Starts the next match the way the play button does (through the menu's own search when it
// hands one over). The entry fee of the current hall is
// checked first: with too few coins (or a hall that is closed) nothing starts, the player is told
// why and taken back to the menu's play section. Otherwise the search starts as soon as it can:
// after the unlock screen the last match opened has been closed, and once the room client has
// finished closing the last match's connection. A game without a room service plays the bot at
// once, behind the waiting screen.
class NextMatch : public Behaviour {
 public:
  // Why the next match cannot start.
  enum class Refusal { None, NotEnoughCoins, HallClosed };

  // The longest wait for the room client to become ready, in game seconds.
  static constexpr double kReadyWaitSeconds = 10.0;

  NextMatch(GameManager& game, MatchScreensHooks hooks) : game_(game), hooks_(std::move(hooks)) {}

  // Whether the entry fee of the current hall can be paid now.
  Refusal CheckEntry() const;
  // The line that tells the player why a match cannot start.
  static std::string RefusalText(Refusal refusal, int fee);
  // "Play again" from the results: back to the menu (where the unlocks show), then a search
  // once nothing is in the way; refused, it stays at the menu's play section.
  void PlayAgain();
  // Leaves the results for the menu's play section.
  void BackToMenu();
  // Starts a search now, or as soon as the room client is ready.
  void StartSearch();
  // True while a search waits to start.
  bool pending() const { return pending_; }

  void Update() override;

 private:
  // Refuses the next match: the reason as a pop-up, then the menu's play section.
  void Refuse(Refusal refusal);
  void StartNow();
  void LeaveLobby();

  GameManager& game_;
  MatchScreensHooks hooks_;
  bool pending_ = false;
  double pendingSince_ = 0.0;
};
