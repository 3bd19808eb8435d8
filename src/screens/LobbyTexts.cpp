/*
 * Turns match state from the flow, the hall table and the data manager into display strings,
 * working them out afresh on each call.
 */
#include "screens/LobbyTexts.h"

#include <cmath>
#include <vector>

#include "common/Words.h"
#include "economy/HallManager.h"
#include "flow/GameManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Text.h"
#include "services/DataManager.h"

namespace {
const HallManager::Hall* CurrentHall(const GameManager& game) {
  HallManager* halls = HallManager::instance;
  const int index = game.GetCurrentHall();
  if (!halls || index < 0 || index >= static_cast<int>(halls->halls.size())) return nullptr;
  // Points into the manager's own table, so use it at once and don't store it; callers must handle
  // null.
  return &halls->halls[static_cast<size_t>(index)];
}
}  // namespace

std::string LobbyTexts::HallName(const GameManager& game) {
  const HallManager::Hall* hall = CurrentHall(game);
  if (hall && !hall->hallName.empty()) return hall->hallName;
  return "Hall " + std::to_string(game.GetCurrentHall() + 1);
}

std::string LobbyTexts::LevelText(const GameManager& game) {
  const HallManager::Hall* hall = CurrentHall(game);
  const int speed = hall ? hall->ballSpeed : 0;
  // A missing hall counts as speed 0 and reads as a starter hall.
  std::string level = speed >= 2 ? "Expert hall" : speed == 1 ? "Club hall" : "Starter hall";
  DataManager* data = DataManager::instance;
  const int fee = data ? data->GetEntryFee(game.GetCurrentHall()) : 0;
  // Without a data manager the fee is 0, which also gives the friendly wording.
  if (fee <= 0) return level + " \xC2\xB7 friendly match";
  return level + " \xC2\xB7 entry " + std::to_string(fee) + " " +
         UtilitiesManager::GetSymbolToText(words::kAmountCurrency);
}

std::string LobbyTexts::Name(const GameManager& game, std::string_view player) {
  std::string name = game.GetPlayerInfo(player, words::kInfoName).ToText();
  // An empty name falls back to the player key itself.
  if (name.empty()) return std::string(player);
  return name;
}

std::string LobbyTexts::Trophies(const GameManager& game, std::string_view player) {
  return Amount(words::kAmountTrophy, game.GetPlayerInfo(player, words::kInfoTrophy).ReadInt64());
}

std::string LobbyTexts::Amount(std::string_view type, long long amount) {
  return UtilitiesManager::GetSymbolToText(type) + " " +
         UtilitiesManager::HandleBigNumbers(amount, true);
}

std::string LobbyTexts::Clock(double seconds) {
  // Fractions are dropped, so 75.9 becomes 75 and reads 1:15; negative values and NaN give 0:00.
  // Minutes don't roll into hours: 3600 reads 60:00.
  const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
  const long long s = whole % 60;
  return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::string LobbyTexts::Status(const GameManager& game) {
  // The flow writes every status line into its status texts (the search's also into its view).
  const std::vector<Text*>& texts = game.screens().statusTexts;
  // The matchmaking view is read only when the list is empty or its first entry is null; a first
  // text that is merely blank is returned as blank.
  const std::string& status = !texts.empty() && texts.front()
                                  ? texts.front()->text
                                  : game.matchmakingView().matchmakingStatus;
  return status == "--" ? std::string() : status;
}
