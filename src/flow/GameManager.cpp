/*
 * Answers questions about either player and records the room status. Data on the local player
 * comes from the collection and the cloud save, data on the other side from the handshake state.
 * Each kind of information is tested in turn, and an unknown one is logged and answered with null.
 */
#include "flow/GameManager.h"

#include "common/Log.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "game/UtilitiesManager.h"
#include "match/ScoreHandler.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

DataValue GameManager::GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const {
  // For avatar and trophies, whoever is not the local player is answered from the opponent's
  // record, the bot included.
  bool you = player == words::kYou;
  const OpponentInfo& opponent = handshake_.opponent;
  CollectionManager* collection = CollectionManager::instance;
  auto amount = [&](std::string_view type) {
    return collection ? collection->RequestAmount(type) : 0;
  };
  if (wantedInfo == words::kInfoStats)
    return player == words::kBot ? handshake_.botFakeStats : DataValue();
  if (wantedInfo == words::kInfoAvatarIndex) {
    if (!you) return DataValue(opponent.opponentAvatarIndex);
    return DataValue(collection ? collection->GetSelectedItemIndex(words::kItemAvatar) : 0);
  }
  if (wantedInfo == words::kInfoTrophyMax)
    return DataValue(you ? amount(words::kAmountTrophyMax) : opponent.opponentTrophyMaxAmount);
  if (wantedInfo == words::kInfoTrophy)
    return DataValue(you ? amount(words::kAmountTrophy) : opponent.opponentTrophyAmount);
  if (wantedInfo == words::kInfoName) {
    if (you) {
      CloudManager* cloud = CloudManager::instance;
      // An empty stored name, or no cloud manager, falls back to the local player's own word.
      std::string name = cloud ? cloud->Read(DataManager::usernameKey).ToText() : std::string();
      return DataValue(name.empty() ? std::string(words::kYou) : name);
    }
    if (player != words::kOpponent) return DataValue(std::string());
    // The opponent's name as it arrived is shown only when it is clean.
    UtilitiesManager* utilities = UtilitiesManager::instance;
    // The symbol check needs no manager, so it still applies when the word filter is absent.
    bool bad = opponent.opponentName.empty() ||
               UtilitiesManager::ContainsBadSymbols(opponent.opponentName) ||
               (utilities && utilities->ContainsBad(opponent.opponentName));
    return DataValue(bad ? std::string(words::kOpponent) : opponent.opponentName);
  }
  Log::Error("Getting unknown player info with: " + std::string(wantedInfo));
  return DataValue();
}

void GameManager::SetRoomStatus(bool inRoom, bool masterClient) {
  // IsMasterClient looks at the second flag only inside a room: after (false, false) it still
  // answers true.
  matchmaking_.inRoom = inRoom;
  matchmaking_.isMasterClient = masterClient;
}
