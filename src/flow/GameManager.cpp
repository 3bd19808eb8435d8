#include "flow/GameManager.h"

#include "common/Log.h"
#include "common/Words.h"
#include "match/ScoreHandler.h"

DataValue GameManager::GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const {
  bool you = player == words::kYou;
  if (wantedInfo == words::kInfoName) {
    if (you) return DataValue(std::string(words::kYou));
    if (player == words::kOpponent)
      return DataValue(opponentName.empty() ? std::string(words::kOpponent) : opponentName);
    return DataValue(std::string());
  }
  if (wantedInfo == words::kInfoTrophy) return DataValue(you ? 0 : opponentTrophyAmount);
  if (wantedInfo == words::kInfoTrophyMax) return DataValue(you ? 0 : opponentTrophyMaxAmount);
  if (wantedInfo == words::kInfoAvatarIndex) return DataValue(you ? 0 : opponentAvatarIndex);
  if (wantedInfo == words::kInfoStats) return DataValue();
  Log::Error("Getting unknown player info with: " + std::string(wantedInfo));
  return DataValue();
}

void GameManager::EndMinigame(std::string_view reason, int win) {
  lastMinigameEndReason = std::string(reason);
  lastMinigameWin = win;
  if (ScoreHandler::instance) ScoreHandler::instance->OnMinigameEnd();
}

void GameManager::MinigameShotMade() {
  ++minigameShots;
}
