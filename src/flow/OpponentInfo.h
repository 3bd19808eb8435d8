#pragma once

#include <string>

// Who the opponent of the running meeting is, as its profile arrived (a bot's is made up).
struct OpponentInfo {
  std::string opponentName;
  std::string opponentId;
  int opponentTrophyAmount = 0;
  int opponentTrophyMaxAmount = 0;
  int opponentAvatarIndex = 0;
};
