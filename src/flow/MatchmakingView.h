#pragma once

#include <string>

// What the waiting screen and the private match screen show of a search: the status line, the
// private code's input field and holders, the versus and joining holders, the cancel button,
// the lost-connection notice and the players online. The search decides it; the scene draws it
// and writes the code the player types into codeInput.
struct MatchmakingView {
  std::string matchmakingStatus;   // the status line
  std::string codeInput;           // the private code input field
  std::string codeText;            // the code on the code holder
  std::string codeTextPlayerSlot;  // the code on the player's slot
  int codeHolderState = 0;
  bool codeHolderShown = false;
  bool privateGameHolderShown = false;
  bool joiningHolderShown = false;
  bool versusHolderShown = false;
  bool cancelSearchShown = false;
  bool waitingScreenLoadingShown = false;
  std::string disconnectScreenReason;
  std::string disconnectScreenReason2;
  std::string playerCountText;
  bool playerCountHolderShown = false;
};
