#pragma once

#include <string>

#include "platform/engine/Color.h"

// One row of the weekly board as the leaderboard screen draws it: the place (a medal for the
// first three), the avatar, the name and the score texts, whether it is the player's own row, and
// its loading state. The leaderboard manager fills it; the screen reads it each frame.
class LeaderboardElement {
 public:
  // Shows the row's loading indicator, unless the row was filled once already.
  void SetToLoading() {
    if (alreadyLoadedOnce) return;
    loading = true;
    loaded = false;
  }
  // Shows the row as empty, unless the row was filled once already.
  void SetToEmpty() {
    if (alreadyLoadedOnce) return;
    loading = false;
    loaded = false;
  }

  std::string dataPiece;  // the row's user id, empty at first
  std::string username;   // the name as received, empty at first
  std::string nameText;   // the name shown
  std::string placeText;  // "4.", "1 234."; empty for a medal
  std::string scoreText;  // as HandleLeaderboardNumbers writes it
  int place = -1;         // from 0; -1 before any data
  int medal = -1;         // 0 gold, 1 silver, 2 bronze, -1 none
  int avatarIndex = 0;
  int64_t score = 0;
  float height = 130.0f;
  float scoreTextSize = 37.0f;  // the score text's largest size
  bool ownSlot = false;         // drawn in the player's own colour
  bool yourHolder = false;      // the player's own marker
  bool loading = false;
  bool loaded = false;
  bool shown = false;  // received data in the last fetch
  bool alreadyLoadedOnce = false;
};
