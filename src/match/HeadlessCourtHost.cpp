/*
 * Answers the court's questions about the opponent from plain fields and records what the match
 * reports. Ends are counted as well as stored, so a caller can poll the count to see that a match
 * is over.
 */
#include "match/HeadlessCourtHost.h"

#include "common/Random.h"
#include "common/Words.h"
#include "game/GameVersion.h"

DataValue HeadlessCourtHost::GetPlayerInfo(std::string_view player,
                                           std::string_view wantedInfo) const {
  // Other players and other kinds of info get a default DataValue.
  if (player != words::kOpponent) return DataValue();
  if (wantedInfo == words::kInfoName) return DataValue(opponentName);
  if (wantedInfo == words::kInfoTrophy || wantedInfo == words::kInfoTrophyMax)
    return DataValue(opponentTrophies);
  return DataValue();
}

void HeadlessCourtHost::OnGameEnd(std::string_view winner, int yourScore, int opponentScore,
                                  int scoreLimit, bool playingAgainstBot) {
  lastGameEnd = {std::string(winner), yourScore, opponentScore, scoreLimit, playingAgainstBot};
  ++gameEndCount;
}

std::vector<std::string_view> HeadlessCourtHost::BotLinesFor(std::string_view type) {
  if (GameVersion::IsFilming()) return {};
  if (type == "PlayerScored") return {"Nice shot!", "Wow!", "Oops!"};
  if (type == "PlayerWon" || type == "BotWon") return {"Gg", "Well played!"};
  if (type == "StartMatch") return {"Hey!"};
  return {};
}

void HeadlessCourtHost::MessageFromBot(std::string_view type) {
  const std::vector<std::string_view> lines = BotLinesFor(type);
  // A moment with no lines returns before the draw, so it uses up no random number and leaves the
  // sequence unchanged.
  if (lines.empty()) return;
  botLines.emplace_back(
      lines[static_cast<size_t>(random_.Range(0, static_cast<int>(lines.size())))]);
}
